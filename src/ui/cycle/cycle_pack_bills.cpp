/*
 * Reads the bills that carry one pack id from the local database into a single-group list and
 * hands them out in the pieces a detail page shows: bare rows, a counted title and a header card.
 * A successful load replaces the list and emits changed, the signal to build the content again
 * from these pieces. The bill events lead back to load through the handlers, so edits, deletions
 * and syncs end in a new read.
 */
#include "ui/cycle/cycle_pack_bills.h"

#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/billlist/abs_bill_group.h"
#include "ui/bill/bill_group_header_widget.h"
#include "ui/bill/bill_item.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/display/readable_column.h"

#include <QBoxLayout>
#include <QDebug>
#include <QVBoxLayout>

namespace zv {

QStringList CyclePackBills::reloadEvents()
{
    return {QStringLiteral("bill.edit"), QStringLiteral("bill.delete"), QStringLiteral("bill.add"),
            QStringLiteral("bill.on_sync_success")};
}

CyclePackBills::CyclePackBills(std::optional<qint64> packId, QObject* parent)
    : QObject(parent), m_packId(packId)
{
}

void CyclePackBills::load()
{
    if (!m_packId)
        return;
    // Counted before the read, so a failed read counts as well; a call without a pack id does not.
    ++m_loads;
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    DbResult<QList<Bill>> read = BillDao().listByPackId(uid, *m_packId);
    // Leaving here also skips the changed signal, so nothing is rebuilt for a failed read.
    if (!read) {
        qWarning().noquote() << "bills of pack" << *m_packId << "not read:" << read.error();
        return;
    }
    m_list.refresh(std::move(read).value());
    emit changed();
}

QList<BillListRow> CyclePackBills::billRows() const
{
    QList<BillListRow> rows;
    // The group row is dropped because buildGroupHeader supplies its own card for it.
    for (const BillListRow& row : m_list.rows) {
        if (!row.isGroup())
            rows << row;
    }
    return rows;
}

QString CyclePackBills::groupTitle(const QString& title) const
{
    return countedTitle(title, countedText(billCount(), S::common_tiao_one(), S::common_tiao()));
}

QWidget* CyclePackBills::buildGroupHeader(const QString& title, QWidget* parent) const
{
    if (billCount() == 0)
        return nullptr;
    // Stays empty when the list holds no group row; the first group row found gives the total.
    std::optional<QString> total;
    for (const BillListRow& row : m_list.rows) {
        if (row.isGroup()) {
            total = row.group->getTotal();
            break;
        }
    }
    return buildCommonGroup(groupTitle(title), total, {}, parent);
}

MonthBillListView* CyclePackBills::addBillList(const QString& objectName, QWidget* page, QBoxLayout* layout)
{
    auto* list = new MonthBillListView(false, page);
    list->setObjectName(objectName);
    BillItemOptions options;
    options.showDate = true;
    options.fullDate = true;
    list->setBillOptions(options);
    // On a wide window the plan and its bills keep to a readable column.
    ReadableColumn::centreViewport(list);
    // The list stands 12 in from the page's sides, its cards and rows with it.
    auto* inset = new QWidget(page);
    auto* insetLayout = new QVBoxLayout(inset);
    insetLayout->setContentsMargins(12, 0, 12, 0);
    insetLayout->setSpacing(0);
    // The list was made as a child of the page and now moves under the inset, whose layout gives
    // it the side margins.
    list->setParent(inset);
    insetLayout->addWidget(list);
    layout->addWidget(inset, 1);
    return list;
}

BasePage::EventHandlers CyclePackBills::reloadHandlers()
{
    BasePage::EventHandlers handlers;
    // The handlers hold a bare this, so they must not be called once this object is gone.
    for (const QString& name : reloadEvents())
        handlers.append({name, [this](const QVariant&) { load(); }});
    return handlers;
}

} // namespace zv
