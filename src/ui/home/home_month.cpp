/*
 * Works out which book month today falls in and hands it to the home state as a date filter.
 */
#include "ui/home/home_month.h"

#include "core/clock.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/book_manager.h"

namespace zv {

std::pair<int, int> checkMonth(int year, int month, const std::optional<BookConfig>& config,
                               const QDateTime& now)
{
    if (config && config->isCustomMonth()) {
        // With months starting on day 10, 5 March lies before the start of March's range and gives
        // February; 5 January 2024 gives (2023, 12), since January must also step the year back.
        const qint64 start = BookConfig::getTimeRangeInSec(year, month, config)[0];
        if (now.toSecsSinceEpoch() < start)
            return month == 1 ? std::pair(year - 1, 12) : std::pair(year, month - 1);
    }
    const QDate today = now.toLocalTime().date();
    return {today.year(), today.month()};
}

std::pair<int, int> checkMonth(int year, int month)
{
    return checkMonth(year, month, BookManager::instance().currentBook().config, Clock::instance().now());
}

void resetMonth(HomeState& state)
{
    const QDate today = Clock::instance().now().toLocalTime().date();
    const auto [year, month] = checkMonth(today.year(), today.month());
    state.resetHomeMonth(DateFilter::create(year, month));
}

} // namespace zv
