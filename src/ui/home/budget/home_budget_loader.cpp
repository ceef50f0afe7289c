#include "ui/home/budget/home_budget_loader.h"

#include "core/app_helper.h"
#include "core/shared_functions.h"
#include "db/month_reading.h"
#include "db/user_budget_dao.h"
#include "model/book.h"
#include "model/filter/date_filter.h"
#include "net/account_manager.h"
#include "net/api/budget_api.h"
#include "net/book_manager.h"

#include <QDebug>
#include <QJsonObject>

namespace zv {

std::shared_ptr<BudgetSetV2> HomeBudgetLoader::loadFromDB(const DateFilter& filter)
{
    auto set = std::make_shared<BudgetSetV2>();
    const Book& book = BookManager::instance().currentBook();
    // The home list has just read the month, most times: its bills serve
    // while nothing changed since.
    const std::shared_ptr<const MonthReading> read = MonthReading::last();
    const auto list =
        UserBudgetDao().listByDateFilter(AccountManager::instance().userId(), book, filter, read.get());
    if (!list.ok()) {
        qWarning() << "HomeBudgetLoader: reading the budgets failed:" << list.error();
        set->refresh({}, filter);
        return set;
    }
    set->refresh(list.value(), filter);
    return set;
}

QCoro::Task<std::shared_ptr<BudgetSetV2>> HomeBudgetLoader::loadFromAPI(DateFilter filter)
{
    // The book is taken now: the reply belongs to the book that was asked for.
    const Book book = BookManager::instance().currentBook();
    const QString userId = AccountManager::instance().userId();
    const std::optional<QString> range = book.config ? book.config->range : std::nullopt;
    const BudgetAPI api;
    auto task = api.list(userId, book.bookid, filter, range);
    const APIResult result = co_await std::move(task);
    // A reply without a list is no answer: storing it would wipe the period.
    if (!result.isSuccess() || !result.json || !result.json->value(QStringLiteral("list")).isArray())
        co_return std::shared_ptr<BudgetSetV2>();
    const auto budgets = result.dataAs<QList<UserBudget>>();
    recordExpire(homeBudgetRefreshKey(filter, book));
    const auto saved = UserBudgetDao().saveBudgetList(userId, book.bookid, filter, budgets);
    if (!saved.ok())
        qWarning() << "HomeBudgetLoader: storing the budgets failed:" << saved.error();
    auto set = std::make_shared<BudgetSetV2>();
    // The use of the period is what the local bills add up to, the same
    // figure wherever a budget shows: the stored list is read back with it
    // rather than taken from the reply.
    if (saved.ok()) {
        const auto local = UserBudgetDao().listByDateFilter(userId, book, filter);
        if (local.ok()) {
            set->refresh(local.value(), filter);
            co_return set;
        }
        qWarning() << "HomeBudgetLoader: reading the stored budgets back failed:" << local.error();
    }
    set->refresh(budgets, filter);
    co_return set;
}

QString HomeBudgetLoader::homeBudgetRefreshKey(const DateFilter& filter, const Book& book)
{
    const QString range = book.config && book.config->range ? *book.config->range : QString();
    return QStringLiteral("budget_refresh_") + QString::number(book.bookid) + range + QLatin1Char('_') +
           filter.getValue();
}

qint64 HomeBudgetLoader::getBudgetAutoRefreshInterval()
{
    return isNetworkPeakPeriod() ? 28'800'000 : 14'400'000;
}

bool HomeBudgetLoader::needsServerRefresh(const DateFilter& filter)
{
    if (!AccountManager::instance().isLogin())
        return false;
    return isExpired(homeBudgetRefreshKey(filter, BookManager::instance().currentBook()),
                     getBudgetAutoRefreshInterval());
}

} // namespace zv
