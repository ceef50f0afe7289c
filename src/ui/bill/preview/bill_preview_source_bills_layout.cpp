#include "ui/bill/preview/bill_preview_source_bills_layout.h"

#include "db/bill_dao.h"
#include "i18n/s.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/preview/bill_preview_logic.h"
#include "ui/bill/preview/bill_preview_row.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QVBoxLayout>

namespace zv {

BillPreviewSourceBillsLayout::BillPreviewSourceBillsLayout(const Bill& bill, std::function<void(const Bill&)> onTap,
                                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bill_preview_source"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    const qint64 sourceId = BillPreviewLogic::sourceBillId(bill);
    if (sourceId > 0) {
        const DbResult<std::optional<Bill>> read = BillDao().findById(sourceId, true);
        if (read)
            m_source = read.value();
        else
            qWarning().noquote() << "bill preview: the source bill could not be read:" << read.error();
    }
    if (!m_source) {
        auto* missing = new PlainLabel(S::source_bill_not_found(), this);
        missing->setObjectName(QStringLiteral("source_not_found"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setContentsMargins(12, 12, 12, 12);
        applyTextStyle(missing, ThemeHelper::currentTheme().bodySmall);
        column->addWidget(missing);
        return;
    }
    BillItemOptions options;
    options.canClick = false;
    options.showDate = true;
    options.fullDate = true;
    options.withDivider = false;
    options.border = buildOptionBg();
    QWidget* row = buildPreviewBillRow(*m_source, options, std::move(onTap), this);
    row->setObjectName(QStringLiteral("source_row"));
    column->addWidget(row);
}

} // namespace zv
