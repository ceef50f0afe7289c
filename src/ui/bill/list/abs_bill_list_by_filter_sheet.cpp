/*
 * Fills a list sheet from the local bill table alone. loadFromDB queries with the sheet's own
 * filter copies and the options a subclass supplies through listOptions, onGetData narrows a list
 * to the chosen members, and buildItem draws a bill with its date. The remote half of the load is
 * answered with "no refresh" and an empty list. Bus events either read everything again or drop a
 * single row.
 */
#include "ui/bill/list/abs_bill_list_by_filter_sheet.h"

#include "core/core_hooks.h"
#include "i18n/s.h"
#include "ui/bill/bill_item.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/kit/sheet/lazy_widget_list.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>

namespace zv {

AbsBillListByFilterSheet::AbsBillListByFilterSheet(Key key, Params params, const DateFilter& date,
                                                   const BookFilter& books, const BookMemberFilter* members,
                                                   QWidget* parent)
    : AbsListSheetState<Bill>(key, std::move(params), std::nullopt, parent), m_date(date)
{
    m_books.copy(books, false);
    // m_members stays null when the caller gives no member filter, and onGetData takes that as no
    // narrowing.
    if (members) {
        m_members = std::make_unique<BookMemberFilter>();
        m_members->copy(members, false);
    }
}

AbsBillListByFilterSheet::~AbsBillListByFilterSheet() = default;

AbsListSheetWidget::Params AbsBillListByFilterSheet::sheetParams(const std::optional<QString>& title)
{
    Params p;
    p.title = title;
    // The sheet follows its rows up to the height its layer allows, then scrolls.
    p.shrinkWrap = true;
    p.emptyHint = S::common_no_bills();
    return p;
}

bool AbsBillListByFilterSheet::spansYears(const DateFilter& date)
{
    // Both ends are turned into local dates. A period from 26 December 2023 to 25 January 2024
    // gives 2023 and 2024, so the rows need the year.
    const int first = QDateTime::fromSecsSinceEpoch(date.getStartDayInSec()).date().year();
    const int last = QDateTime::fromSecsSinceEpoch(date.getEndDayInSec()).date().year();
    return first != last;
}

void AbsBillListByFilterSheet::initState()
{
    // Set ahead of the base's own start, because buildItem reads it for each row.
    m_fullDate = spansYears(m_date);
    AbsListSheetState<Bill>::initState();
}

BasePage::EventHandlers AbsBillListByFilterSheet::initEventBus()
{
    return {
        {QStringLiteral("bill.edit"), [this](const QVariant&) { reload(); }},
        {QStringLiteral("bill.delete"),
         [this](const QVariant& value) {
             // value<Bill>() on a payload of another type could yield a default-made bill, so the
             // exact type is checked first.
             if (value.metaType() == QMetaType::fromType<Bill>())
                 onDelete(value.value<Bill>());
         }},
    };
}

void AbsBillListByFilterSheet::reload()
{
    startTask(loadDataFromLocal());
}

void AbsBillListByFilterSheet::onDelete(const std::optional<Bill>& bill)
{
    if (!bill)
        return;
    // A copy is shortened and handed back to the base; the loop ends at the first match, so no
    // index is used after the removal.
    Items shown = items();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i].id == bill->id) {
            shown.removeAt(i);
            // The base's own replacement: the member filter was applied already.
            AbsListSheetState<Bill>::onGetData(shown);
            return;
        }
    }
}

QCoro::Task<std::optional<AbsBillListByFilterSheet::Items>> AbsBillListByFilterSheet::loadFromDB()
{
    const QString uid = CoreHooks::userId ? CoreHooks::userId() : QString();
    DbResult<QList<Bill>> read =
        BillDao().listByTime(uid, m_books, m_date, m_books.getBookConfig(), listOptions());
    // A failed read returns no list, which stays distinct from an empty one; onGetData passes a
    // missing list on untouched.
    if (!read) {
        qWarning().noquote() << "bill list sheet: the bills could not be read:" << read.error();
        co_return std::nullopt;
    }
    co_return std::move(read).value();
}

QCoro::Task<bool> AbsBillListByFilterSheet::needRefresh(std::optional<Items>)
{
    co_return false;
}

QCoro::Task<std::optional<AbsBillListByFilterSheet::Items>> AbsBillListByFilterSheet::loadFromAPI()
{
    co_return Items{};
}

void AbsBillListByFilterSheet::onGetData(const std::optional<Items>& list)
{
    // A member filter without members means no restriction; checking against its empty set would
    // drop every bill.
    if (!list || !m_members || m_members->members().isEmpty()) {
        AbsListSheetState<Bill>::onGetData(list);
        return;
    }
    const QSet<QString> members = m_members->asSet();
    Items kept;
    for (const Bill& bill : *list) {
        if (members.contains(bill.userid))
            kept << bill;
    }
    AbsListSheetState<Bill>::onGetData(kept);
}

QWidget* AbsBillListByFilterSheet::buildItem(const Bill& item, int index)
{
    BillItemOptions options;
    options.showDate = true;
    options.fullDate = m_fullDate;
    return buildBillItemRow(index, item, std::move(options), list()->viewport());
}

} // namespace zv
