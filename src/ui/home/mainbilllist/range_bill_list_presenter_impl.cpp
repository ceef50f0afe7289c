#include "ui/home/mainbilllist/range_bill_list_presenter_impl.h"

#include "core/clock.h"
#include "core/home_tile.h"
#include "db/month_reading.h"
#include "model/billlist/home_page_data_list.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDebug>

namespace zv {

QCoro::Task<void> RangeBillListPresenterImpl::loadData(DateFilter filter)
{
    auto data = loadFromDB(filter);
    // A failed load leaves the shown list as it was.
    if (data && view())
        view()->onGetData(std::move(data));
    co_return;
}

std::shared_ptr<HomePageDataList> RangeBillListPresenterImpl::loadFromDB(const DateFilter& filter) const
{
    const QString userId = AccountManager::instance().userId();
    DbResult<MonthReading> read = MonthReading::read(userId, BookManager::instance().currentBook(), filter);
    if (!read) {
        qWarning() << "month bills not loaded:" << read.error();
        return nullptr;
    }
    auto data = std::make_shared<HomePageDataList>(filter);
    data->refreshShared(QList(read.value().bills()), filter);
    // For the budget card's use of the same month.
    MonthReading::setLast(std::make_shared<const MonthReading>(std::move(read).value()));
    return data;
}

void RangeBillListPresenterImpl::refreshWidget(const DateFilter& filter, bool force)
{
    if (!force) {
        const qint64 now = Clock::instance().nowSec();
        // The period's end bound is its last second; the tile wants [start, end + 1).
        if (now < filter.getStartDayInSec() || now > filter.getEndDayInSec())
            return;
    }
    refreshHomeTile();
}

} // namespace zv
