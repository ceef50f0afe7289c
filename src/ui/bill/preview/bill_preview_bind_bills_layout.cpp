#include "ui/bill/preview/bill_preview_bind_bills_layout.h"

#include "db/bill_dao.h"
#include "i18n/s.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/preview/bill_preview_logic.h"
#include "ui/bill/preview/bill_preview_row.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/rounded_card.h"
#include "ui/stubs/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zv {

BillPreviewBindBillsLayout::BillPreviewBindBillsLayout(const Bill& bill, std::function<void(const Bill&)> onTap,
                                                       QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bill_preview_bound"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const BillDao dao;
    for (qint64 id : BillPreviewLogic::boundBillIds(bill)) {
        const DbResult<std::optional<Bill>> read = dao.findById(id, true);
        if (!read) {
            qWarning().noquote() << "bill preview: a bound bill could not be read:" << read.error();
            m_failed = true;
            break;
        }
        if (read.value())
            m_bills << *read.value();
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (bill.hasBaoxiaoedOld()) {
        auto* upgrade = new QPushButton(S::baoxiao_record_upgrade_tips(), this);
        upgrade->setObjectName(QStringLiteral("baoxiao_upgrade"));
        upgrade->setFlat(true);
        upgrade->setCursor(Qt::PointingHandCursor);
        upgrade->setStyleSheet(QStringLiteral("text-align:left; padding:12px; color:%1;")
                                   .arg(theme.scheme.secondary.name()));
        QPointer<BillPreviewBindBillsLayout> self(this);
        connect(upgrade, &QPushButton::clicked, this, [self] {
            if (self)
                NamedPages::open(self, PageNames::kBxManage, {{QStringLiteral("type"), 0}});
        });
        column->addWidget(upgrade);
    }
    if (m_failed) {
        m_bills.clear();
        auto* failed = new PlainLabel(S::bind_bills_not_found(), this);
        failed->setObjectName(QStringLiteral("bound_not_found"));
        failed->setWordWrap(true);
        failed->setContentsMargins(12, 12, 12, 12);
        applyTextStyle(failed, theme.bodySmall);
        column->addWidget(failed);
        return;
    }
    for (qsizetype i = 0; i < m_bills.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == m_bills.size() - 1;
        BillItemOptions options;
        options.canClick = false;
        options.showDate = true;
        options.withDivider = false;
        options.withPrefixDot = false;
        options.border = first && last ? buildOptionBg() : first ? buildOptionBgTop() : last ? buildOptionBgBottom()
                                                                                            : CornerRadii();
        QWidget* row = buildPreviewBillRow(m_bills.at(i), options, onTap, this);
        row->setObjectName(QStringLiteral("bound_row_%1").arg(m_bills.at(i).id));
        column->addWidget(last ? row : divideWidget(row));
    }
}

} // namespace zv
