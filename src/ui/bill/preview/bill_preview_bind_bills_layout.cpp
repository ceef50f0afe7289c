/*
 * Fills a section of the preview sheet with the bills bound to one bill. The constructor sets up
 * the column, an optional upgrade button and a busy indicator, and queues `load`, which runs once.
 * `load` reads the ids from `BillPreviewLogic::boundBillIds` one by one, replaces the indicator
 * with rows or with a failure text, and emits `loaded` on either path.
 */
#include "ui/bill/preview/bill_preview_bind_bills_layout.h"

#include "db/bill_dao.h"
#include "i18n/s.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/preview/bill_preview_logic.h"
#include "ui/bill/preview/bill_preview_row.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/rounded_card.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

BillPreviewBindBillsLayout::BillPreviewBindBillsLayout(const Bill& bill,
                                                       std::function<void(const Bill&)> onTap,
                                                       QWidget* parent)
    : QWidget(parent), m_bill(bill), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("bill_preview_bound"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (bill.hasBaoxiaoedOld()) {
        auto* upgrade = new QPushButton(S::baoxiao_record_upgrade_tips(), this);
        upgrade->setObjectName(QStringLiteral("baoxiao_upgrade"));
        upgrade->setFlat(true);
        upgrade->setCursor(Qt::PointingHandCursor);
        upgrade->setStyleSheet(
            QStringLiteral("text-align:left; padding:12px; color:%1;").arg(theme.scheme.secondary.name()));
        QPointer<BillPreviewBindBillsLayout> self(this);
        connect(upgrade, &QPushButton::clicked, this, [self] {
            if (self)
                NamedPages::open(self, PageNames::kBxManage, {{QStringLiteral("type"), 0}});
        });
        m_column->addWidget(upgrade);
    }
    // Kept as a member because `load` has to remove it before it adds the rows.
    m_busy = buildPreviewBusyIndicator(this);
    m_column->addWidget(m_busy);
    // The sheet shows first; the reads follow from the event loop.
    QTimer::singleShot(0, this, &BillPreviewBindBillsLayout::load);
}

// Runs on the widget's own thread, so the reads block the event loop until they are done. The
// timer is bound to this widget and does not fire once the widget is gone.
void BillPreviewBindBillsLayout::load()
{
    const BillDao dao;
    QList<Bill> bills;
    for (qint64 id : BillPreviewLogic::boundBillIds(m_bill)) {
        const DbResult<std::optional<Bill>> read = dao.findById(id, true);
        if (!read) {
            qWarning().noquote() << "bill preview: a bound bill could not be read:" << read.error();
            m_failed = true;
            // One failed read gives up the whole list: the bills read so far are dropped,
            // `m_bills` stays empty and only the failure text is shown. An id without a stored
            // bill is no failure and is just left out below.
            break;
        }
        if (read.value())
            bills << *read.value();
    }
    // Deleting the indicator also takes it out of the layout. The flags are updated before
    // `loaded` is emitted, so a slot sees `isLoading` as false and the final result.
    delete m_busy;
    m_busy = nullptr;
    m_loading = false;
    if (m_failed) {
        auto* failed = new PlainLabel(S::bind_bills_not_found(), this);
        failed->setObjectName(QStringLiteral("bound_not_found"));
        failed->setWordWrap(true);
        failed->setContentsMargins(12, 12, 12, 12);
        applyTextStyle(failed, ThemeHelper::currentTheme().bodySmall);
        m_column->addWidget(failed);
        Q_EMIT loaded();
        return;
    }
    m_bills = bills;
    for (qsizetype i = 0; i < m_bills.size(); ++i) {
        const bool first = i == 0;
        const bool last = i == m_bills.size() - 1;
        BillItemOptions options;
        options.canClick = false;
        options.showDate = true;
        options.withDivider = false;
        options.withPrefixDot = false;
        // The rows together look like one rounded card: a single row gets all corners, otherwise
        // the first gets the top ones, the last the bottom ones, and those between none.
        options.border = first && last ? buildOptionBg()
                         : first       ? buildOptionBgTop()
                         : last        ? buildOptionBgBottom()
                                       : CornerRadii();
        QWidget* row = buildPreviewBillRow(m_bills.at(i), options, m_onTap, this);
        row->setObjectName(QStringLiteral("bound_row_%1").arg(m_bills.at(i).id));
        // The last row goes in without a divider, as nothing follows it.
        m_column->addWidget(last ? row : divideWidget(row));
    }
    Q_EMIT loaded();
}

} // namespace zv
