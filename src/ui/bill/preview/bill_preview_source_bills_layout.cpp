/*
 * Shows the bill that the given one was made from. The constructor puts up a busy indicator and
 * schedules load(), which runs once, replaces the indicator with a bill row or a "not found" line,
 * and then emits loaded().
 */
#include "ui/bill/preview/bill_preview_source_bills_layout.h"

#include "db/bill_dao.h"
#include "i18n/s.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/preview/bill_preview_logic.h"
#include "ui/bill/preview/bill_preview_row.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

BillPreviewSourceBillsLayout::BillPreviewSourceBillsLayout(const Bill& bill,
                                                           std::function<void(const Bill&)> onTap,
                                                           QWidget* parent)
    : QWidget(parent), m_bill(bill), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("bill_preview_source"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_busy = buildPreviewBusyIndicator(this);
    m_column->addWidget(m_busy);
    // The sheet shows first; the read follows from the event loop.
    QTimer::singleShot(0, this, &BillPreviewSourceBillsLayout::load);
}

void BillPreviewSourceBillsLayout::load()
{
    const qint64 sourceId = BillPreviewLogic::sourceBillId(m_bill);
    // An id of 0 or below means there is nothing to look up, so the table is not read and the "not
    // found" line follows.
    if (sourceId > 0) {
        // A failed read and a missing bill both leave m_source empty and look the same to the
        // user; only the failure is logged.
        const DbResult<std::optional<Bill>> read = BillDao().findById(sourceId, true);
        if (read)
            m_source = read.value();
        else
            qWarning().noquote() << "bill preview: the source bill could not be read:" << read.error();
    }
    // Deleting the widget also takes it out of the column, so the result moves into its place.
    delete m_busy;
    m_busy = nullptr;
    m_loading = false;
    if (!m_source) {
        auto* missing = new PlainLabel(S::source_bill_not_found(), this);
        missing->setObjectName(QStringLiteral("source_not_found"));
        missing->setAlignment(Qt::AlignCenter);
        missing->setContentsMargins(12, 12, 12, 12);
        applyTextStyle(missing, ThemeHelper::currentTheme().bodySmall);
        m_column->addWidget(missing);
    } else {
        BillItemOptions options;
        options.canClick = false;
        options.showDate = true;
        options.fullDate = true;
        options.withDivider = false;
        options.border = buildOptionBg();
        QWidget* row = buildPreviewBillRow(*m_source, options, m_onTap, this);
        row->setObjectName(QStringLiteral("source_row"));
        m_column->addWidget(row);
    }
    // Emitted last, so a listener already finds isLoading() false, source() settled and the new
    // widget in place.
    Q_EMIT loaded();
}

} // namespace zv
