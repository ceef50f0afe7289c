#include "model/billlist/home_page_data_list.h"

#include "model/billlist/range_bill_list_day.h"
#include "model/billlist/range_bill_list_month.h"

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
