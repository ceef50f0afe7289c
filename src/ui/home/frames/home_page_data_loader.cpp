#include "ui/home/frames/home_page_data_loader.h"

#include "db/bill_dao.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDebug>

namespace zv {

bool HomePageDataLoader::samePeriod(const DateFilter& a, const DateFilter& b)
{
    return a.year == b.year && a.month == b.month && a.start == b.start && a.end == b.end;
}

bool HomePageDataLoader::loadData(HomeState& state, const DateFilter& filter)
{
    auto list = std::make_shared<HomePageDataList>(filter);
    const QString userId = AccountManager::instance().userId();
    DbResult<QList<std::shared_ptr<Bill>>> bills =
        BillDao().listSharedByMonth(userId, BookManager::instance().currentBook(), filter);
    if (!bills) {
        qWarning() << "home month not loaded:" << bills.error();
        return false;
    }
    // The read may finish after the user moved to another month.
    if (!samePeriod(filter, state.homeMonth()))
        return false;
    list->refreshShared(std::move(bills).value(), filter);
    state.setHomeData(std::move(list));
    return true;
}

} // namespace zv
