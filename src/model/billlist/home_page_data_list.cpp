/*
 * Holds the home page's period and its grouped bills, and keeps the bills in load order when one
 * is added or edited. The constructor picks the kind of list; after that the methods pass their
 * work to it and the getters read its rows and totals. `insert` and `replace` rely on the bills
 * already being in the order of `sortsBefore`, which `refresh` does not check. Without a list the
 * getters give zero, false or none.
 */
#include "model/billlist/home_page_data_list.h"

#include "model/billlist/range_bill_list_day.h"
#include "model/billlist/range_bill_list_month.h"

#include <algorithm>

namespace zv {

HomePageDataList::HomePageDataList(const DateFilter& f) : filter(f)
{
    if (f.isYearFilter())
        list = std::make_unique<RangeBillListMonth>();
    else
        list = std::make_unique<RangeBillListDay>(false);
    refresh({}, f);
}

void HomePageDataList::refresh(const QList<Bill>& bills, const DateFilter& f)
{
    filter = f;
    if (list)
        list->refresh(bills);
}

void HomePageDataList::refresh(QList<Bill>&& bills, const DateFilter& f)
{
    filter = f;
    if (list)
        list->refresh(std::move(bills));
}

void HomePageDataList::refreshShared(QList<std::shared_ptr<Bill>>&& bills, const DateFilter& f)
{
    filter = f;
    if (list)
        list->refreshShared(std::move(bills));
}

bool HomePageDataList::append(const Bill& bill)
{
    if (list)
        list->append({bill});
    return true;
}

bool HomePageDataList::remove(const Bill& bill)
{
    return list && list->remove(bill);
}

bool HomePageDataList::update(const std::optional<Bill>& bill)
{
    return bill && list && list->update(bill);
}

// The order is strict: with equal time and pack id, id 9 comes before id 7, and two bills equal in
// all three values come before neither. `insert` therefore puts a new bill behind its equal.
bool HomePageDataList::sortsBefore(const Bill& a, const Bill& b)
{
    if (a.time != b.time)
        return a.time > b.time;
    if (a.packId != b.packId)
        return a.packId > b.packId;
    return a.id > b.id;
}

void HomePageDataList::insert(const Bill& bill)
{
    if (!list)
        return;
    // The list is in load order: the first bill that sorts after the new one
    // is where it goes.
    const auto& bills = list->bills;
    // With times 50, 40 and 30, a new bill at 45 gets index 1. One that sorts before no listed
    // bill leaves the search at the end, and its index is then the number of bills.
    const auto it = std::find_if(bills.cbegin(), bills.cend(),
                                 [&bill](const std::shared_ptr<Bill>& b) { return sortsBefore(bill, *b); });
    list->insert(it - bills.cbegin(), bill);
}

bool HomePageDataList::replace(const Bill& bill)
{
    if (!list)
        return false;
    auto& bills = list->bills;
    const auto it = std::find_if(bills.begin(), bills.end(),
                                 [&bill](const std::shared_ptr<Bill>& b) { return *b == bill; });
    if (it == bills.end())
        return false;
    // Erasing touches only `bills`; the rows and totals still show the old bill until `insert`
    // rebuilds them, so the two calls belong together. The old copy goes first so that the new
    // place is sought among the other bills, as the edit may have changed the time.
    bills.erase(it);
    insert(bill);
    return true;
}

bool HomePageDataList::contains(const Bill& bill) const
{
    return list && std::any_of(list->bills.cbegin(), list->bills.cend(),
                               [&bill](const std::shared_ptr<Bill>& b) { return *b == bill; });
}

int HomePageDataList::size() const
{
    return list ? static_cast<int>(list->rows.size()) : 0;
}

std::optional<BillListRow> HomePageDataList::item(int index) const
{
    if (!list || index < 0 || index >= list->rows.size())
        return std::nullopt;
    return list->rows.at(index);
}

double HomePageDataList::totalIncome() const
{
    return list ? list->stat.totalIncome() : 0;
}

double HomePageDataList::totalSpend() const
{
    return list ? list->stat.totalSpend() : 0;
}

double HomePageDataList::getYuE() const
{
    return list ? list->stat.jieYu() : 0;
}

} // namespace zv
