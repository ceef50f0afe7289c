/*
 * Holds the budgets of one period while the user edits them, and passes them to and from the
 * presenter. A refresh asks the presenter, whose answer comes back through onGetData; a save hands
 * over the whole set, and its answer comes back through onSaveFinished. In between, limit edits
 * change m_set and mark it edited, and that mark decides whether a late server answer may replace
 * the set. The page follows by listening to the signals sent along the way.
 */
#include "ui/budget/budget_manage_state.h"

#include "core/date_time_extension.h"
#include "core/decimal.h"
#include "db/user_budget_dao.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/budget/budget_manage_presenter_impl.h"

#include <QDate>
#include <QDebug>
#include <QPointer>

namespace zv {

namespace {

// A month below 1 stands for the whole year, so 2024 with month 0 equals 2024 with month -1, but
// not 2024 with month 3.
bool samePeriod(const DateFilter& a, const DateFilter& b)
{
    return a.year == b.year && (a.month == b.month || (a.month < 1 && b.month < 1));
}

} // namespace

BudgetManageState::BudgetManageState(const std::optional<DateFilter>& period, QObject* parent)
    : QObject(parent), m_filter(DateFilter::newMonthFilter())
{
    // Without a period the current month from the initializer stays.
    if (period)
        m_filter.copy(*period);
    // This object is passed twice: as the view that gets the results and as the owner whose
    // destruction ends them.
    m_presenter = new BudgetManagePresenterImpl(this, this);
}

BudgetManageState::~BudgetManageState()
{
    // Detached while the members still exist, so a reply still on its way has no half-destroyed
    // view to call.
    m_presenter->detachView();
}

QString BudgetManageState::title() const
{
    return titleFor(m_filter);
}

QString BudgetManageState::titleFor(const DateFilter& filter)
{
    // The first day of the month serves just as a date to format; the day does not show in the
    // title.
    if (filter.isMonthFilter())
        return DateTimeExtension::formattedMonth(
                   QDateTime(QDate(filter.year, filter.month, 1), QTime(0, 0))) +
               S::budget_manage_title_short();
    if (filter.isYearFilter())
        return QString::number(filter.year) + S::budget_title_annual();
    return S::budget_manage_title();
}

QCoro::Task<void> BudgetManageState::doRefresh()
{
    // The flag is set by the refresh button and by onGetData once a set is accepted, so later
    // refreshes of the same period go to the server. onGetData ends the spinner started here.
    if (m_serverRefresh) {
        Q_EMIT serverRefreshRunning(true);
        QCoro::Task<void> task = m_presenter->refreshByUser(m_filter);
        co_await std::move(task);
        co_return;
    }
    QCoro::Task<void> task = m_presenter->refreshAuto(m_filter, BookManager::instance().currentBook());
    co_await std::move(task);
}

void BudgetManageState::changePeriod(int year, int month)
{
    // Any month below 1 is stored as -1.
    m_filter.setMonthFilter(year, month < 1 ? -1 : month);
    // Both flags are cleared before periodChanged, so the refresh it starts takes the automatic
    // path and its answer is not held back by old edits. The old period's set stays in m_set until
    // then.
    m_edited = false;
    m_serverRefresh = false;
    Q_EMIT changed();
    Q_EMIT periodChanged();
}

bool BudgetManageState::setFullLimit(double amount)
{
    // With category limits of 300 and 200, a total of 499 is refused and 500 is accepted.
    if (amount < m_set.getTotalCateLimit())
        return false;
    if (!m_set.addFull(UserBudget::newFullBudget(m_filter), amount))
        return false;
    // The total shows what the period's bills have used, counted as the home
    // card counts it, also when it was made just now or beside category budgets.
    UserBudget use = UserBudget::newFullBudget(m_filter);
    const DbResult<void> stat = UserBudgetDao().loadFullBudgetStat(
        AccountManager::instance().userId(), BookManager::instance().currentBook(), m_filter, use);
    // The use was read into a separate budget. It is copied into the total, expected at the front
    // of the list, and refresh puts the altered list back into the set.
    QList<UserBudget> list = m_set.list();
    if (stat.ok() && !list.isEmpty() && list.first().isTotal()) {
        list.first().used = use.used;
        list.first().notBudgetUsed = use.notBudgetUsed;
        m_set.refresh(list, m_filter);
    } else if (!stat.ok()) {
        // A failed read costs just the use figures; the new limit stays and still counts as an
        // edit.
        qWarning() << "budget page: the period's use could not be read:" << stat.error();
    }
    setEdited(true);
    return true;
}

BudgetManageState::CategoryStep BudgetManageState::inputCategoryLimit(const std::optional<UserBudget>& budget,
                                                                      const Category& category,
                                                                      double currentLimit, double amount)
{
    // Written as a negation so that a NaN amount is treated like zero too.
    if (!(amount > 0)) {
        if (!budget)
            return CategoryStep::RefusedZero;
        deleteBudget(*budget);
        return CategoryStep::Deleted;
    }
    // The category's old limit is taken out first: a sum of 900 with a change from 200 to 350
    // gives 1050, which passes a total of 1000. Without a total the limit is 0, so a positive sum
    // passes it.
    const double newSum = Decimal::add(m_set.getTotalCateLimit(), Decimal::sub(amount, currentLimit));
    const std::optional<UserBudget> full = m_set.getFullBudget();
    const double totalLimit = full ? full->money : 0;
    if (newSum > totalLimit && !m_tipsShown) {
        // The tip comes once in the life of this object; later amounts beyond the total are added
        // straight away.
        m_tipsShown = true;
        return CategoryStep::NeedsTip;
    }
    finalAddCategory(category, amount);
    return CategoryStep::Added;
}

bool BudgetManageState::finalAddCategory(const Category& category, double amount)
{
    if (!(amount > 0))
        return false;
    const Book& book = BookManager::instance().currentBook();
    const QString userId = AccountManager::instance().userId();
    UserBudget budget = UserBudget::newCategoryBudget(
        userId, book.bookid, UserBudget::buildTypeByFilter(m_filter),
        UserBudget::buildTypeInfo(m_filter).value_or(QString()), amount, category, 0, 0);
    // Fills in the use that was created as 0; if the read fails, the budget is still added.
    if (const DbResult<void> stat = UserBudgetDao().loadCateBudgetStat(userId, book, m_filter, budget);
        !stat.ok())
        qWarning() << "budget page: the category's use could not be read:" << stat.error();
    if (!m_set.addCategory(budget, amount, m_filter))
        return false;
    setEdited(true);
    return true;
}

void BudgetManageState::deleteBudget(const UserBudget& budget)
{
    // An amount of 0 tells the set to drop the category's entry.
    if (m_set.addCategory(budget, 0, m_filter))
        setEdited(true);
}

bool BudgetManageState::startSave()
{
    // The running save is tested first, so a second tap during it does not reach the sign-in check
    // and its toast.
    if (m_saving || !AccountManager::instance().checkLogin())
        return false;
    // Set before the task starts, as its answer clears both. The period is remembered because the
    // user may move to another one meanwhile.
    m_saving = true;
    m_savingPeriod = m_filter;
    Q_EMIT changed();
    startTask(m_presenter->saveBudget(m_set, m_filter));
    return true;
}

void BudgetManageState::onGetData(std::shared_ptr<BudgetSetV2> set, bool fromServer, bool bumpHome,
                                  const DateFilter& period)
{
    m_loaded = true;
    // Done ahead of the tests below, so an answer that is then dropped still stops the spinner.
    if (fromServer)
        Q_EMIT serverRefreshRunning(false);
    // The loader has stored the server's list by now, so the home card may
    // read it even when this page keeps its edits.
    if (bumpHome && set)
        HomeState::instance().bumpHomeBudgetRefresh();
    // Edits hold back server sets; a set read from the table is judged by its period alone.
    const bool stale = !samePeriod(period, m_filter) || (fromServer && m_edited);
    if (!set || stale) {
        Q_EMIT changed();
        return;
    }
    BudgetSetV2 next = *set;
    const std::optional<UserBudget> oldFull = m_set.getFullBudget();
    const std::optional<UserBudget> newFull = next.getFullBudget();
    // The old figure carries over just between totals with equal typeinfo, so another period's
    // amount cannot slip in.
    if (fromServer && oldFull && newFull && oldFull->typeinfo == newFull->typeinfo &&
        !next.list().isEmpty()) {
        // The server does not send the spending kept out of budgets.
        QList<UserBudget> list = next.list();
        list.first().notBudgetUsed = oldFull->notBudgetUsed;
        next.refresh(list, m_filter);
    }
    m_set = next;
    m_edited = false;
    m_serverRefresh = true;
    Q_EMIT changed();
}

void BudgetManageState::onSaveFinished(const std::optional<QList<UserBudget>>& list)
{
    m_saving = false;
    const std::optional<DateFilter> sentFor = std::exchange(m_savingPeriod, std::nullopt);
    // No list means the save brought no result: the set and its edited mark stay, ready for
    // another try. An empty list is a result and is applied.
    if (list) {
        HomeState::instance().bumpHomeBudgetRefresh();
        if (sentFor && samePeriod(*sentFor, m_filter)) {
            m_set.refresh(*list, m_filter);
            m_edited = false;
        }
    }
    Q_EMIT changed();
}

void BudgetManageState::setEdited(bool edited)
{
    m_edited = edited;
    Q_EMIT changed();
}

} // namespace zv
