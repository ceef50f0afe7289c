#include "ui/home/frames/home_page_data_loader.h"

#include "db/month_reading.h"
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
    DbResult<MonthReading> read = MonthReading::read(userId, BookManager::instance().currentBook(), filter);
    if (!read) {
        qWarning() << "home month not loaded:" << read.error();
        return false;
    }
    // The read may finish after the user moved to another month.
    if (!samePeriod(filter, state.homeMonth()))
        return false;
    list->refreshShared(QList(read.value().bills()), filter);
    // The budget card reads the same month right after: it takes these
    // bills while nothing changed.
    MonthReading::setLast(std::make_shared<const MonthReading>(std::move(read).value()));
    state.setHomeData(std::move(list));
    return true;
}

} // namespace zv
