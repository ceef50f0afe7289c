/*
 * Moves budgets between the local table, the server and the budget page's view. `refreshAuto`
 * reports the local set first and goes on to `refreshByUser` only when signed in with a stale
 * copy; `saveBudget` sends the set, stores the reply and reports what the table then holds. The
 * work runs in coroutines that can outlast the presenter, so each checks a guarded pointer after
 * an await before touching members. Failures reach the view as a null set or an empty optional.
 */
#include "ui/budget/budget_manage_presenter_impl.h"

#include "core/shared_functions.h"
#include "db/user_budget_dao.h"
#include "db/user_log_dao.h"
#include "model/book.h"
#include "model/user_log.h"
#include "net/account_manager.h"
#include "net/api/budget_api.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/home/budget/home_budget_loader.h"

#include <QDebug>

namespace zv {

namespace {

/// The sent budget a saved one stands for: the total, or the same category.
const UserBudget* sentFor(const UserBudget& saved, const QList<UserBudget>& sent)
{
    for (const UserBudget& b : sent) {
        // The total has no category to compare, so it is matched by kind; other budgets match by
        // category id, and the kind test keeps a total from matching there.
        if (saved.isTotal() ? b.isTotal() : (b.isCategoryBudget() && b.cateid == saved.cateid))
            return &b;
    }
    // The reply may hold a budget that was not sent; the caller then keeps it as received.
    return nullptr;
}

} // namespace

BudgetManagePresenterImpl::BudgetManagePresenterImpl(BudgetManageView* view, QObject* owner)
    : QObject(owner), BudgetManagePresenter(view), m_owner(owner)
{
}

BudgetManageView* BudgetManagePresenterImpl::liveView() const
{
    // Null without an owner, which is why callers test the result before each report.
    return m_owner ? view() : nullptr;
}

QCoro::Task<void> BudgetManagePresenterImpl::refreshAuto(DateFilter filter, Book book)
{
    QPointer<BudgetManagePresenterImpl> self(this);
    const std::shared_ptr<BudgetSetV2> local = HomeBudgetLoader::loadFromDB(filter);
    if (BudgetManageView* v = liveView())
        v->onGetData(local, false, false, filter);
    // The staleness test comes after the local report, so the page has something to show whatever
    // the outcome.
    if (!AccountManager::instance().isLogin() || !needRefreshFromAPI(filter, book))
        co_return;
    // Not awaited: the local set is on show and the pull ends here.
    startTask([](QPointer<BudgetManagePresenterImpl> p, DateFilter f) -> QCoro::Task<void> {
        // Pointer and period are passed as arguments, which the coroutine keeps in its own frame.
        // Captures would be lost with the temporary lambda when this statement ends, while the
        // load is still running.
        if (p)
            co_await p->refreshByUser(f);
    }(self, filter));
}

QCoro::Task<void> BudgetManagePresenterImpl::refreshByUser(DateFilter filter)
{
    QPointer<BudgetManagePresenterImpl> self(this);
    if (!AccountManager::instance().isLogin()) {
        // Budgets live under a signed-in user: signed out the table is all there is.
        if (BudgetManageView* v = liveView())
            v->onGetData(HomeBudgetLoader::loadFromDB(filter), true, false, filter);
        co_return;
    }
    QCoro::Task<std::shared_ptr<BudgetSetV2>> task = loadBudgetFromAPI(filter);
    std::shared_ptr<BudgetSetV2> set = co_await std::move(task);
    if (!self)
        co_return;
    // The set may be null here after a failed load; it is passed on so that the view learns of the
    // failure.
    if (BudgetManageView* v = liveView())
        v->onGetData(set, true, true, filter);
}

QCoro::Task<std::shared_ptr<BudgetSetV2>> BudgetManagePresenterImpl::loadBudgetFromAPI(DateFilter filter)
{
    return HomeBudgetLoader::loadFromAPI(std::move(filter));
}

bool BudgetManagePresenterImpl::needRefreshFromAPI(const DateFilter& filter, const Book& book) const
{
    // The key is made from both period and book, so the age is looked up for that pair.
    return isExpired(HomeBudgetLoader::homeBudgetRefreshKey(filter, book),
                     HomeBudgetLoader::getBudgetAutoRefreshInterval());
}

QCoro::Task<void> BudgetManagePresenterImpl::saveBudget(BudgetSetV2 set, DateFilter filter)
{
    QPointer<BudgetManagePresenterImpl> self(this);
    if (!AccountManager::instance().isLogin()) {
        if (BudgetManageView* v = liveView())
            v->onSaveFinished(std::nullopt);
        co_return;
    }
    // The book and user are taken now: the reply belongs to them.
    const Book book = BookManager::instance().currentBook();
    const QString userId = AccountManager::instance().userId();
    const std::optional<QString> range = book.config ? book.config->range : std::nullopt;
    const BudgetAPI api;
    QCoro::Task<APIResult> task = api.submit(userId, book.bookid, filter, range, set.list());
    const APIResult result = co_await std::move(task);
    // An empty `list` array passes this test: the server then holds no budgets for the period,
    // which is a successful save and not a failure.
    if (!result.isSuccess() || !result.json || !result.json->value(QStringLiteral("list")).isArray()) {
        if (self) {
            if (BudgetManageView* v = liveView())
                v->onSaveFinished(std::nullopt);
        }
        co_return;
    }
    QList<UserBudget> saved = result.dataAs<QList<UserBudget>>();
    for (UserBudget& b : saved) {
        const UserBudget* sent = sentFor(b, set.list());
        // A category that came with the reply wins; the sent one only fills a gap, so that the row
        // keeps its name and icon.
        if (sent && !b.category)
            b.category = sent->category;
        // Until read back below, the device's figures stand.
        if (sent) {
            b.used = sent->used;
            b.count = sent->count;
            b.totalCateUsed = sent->totalCateUsed;
            b.notBudgetUsed = sent->notBudgetUsed;
        }
    }
    // Not tied to `self`: the reply is stored even if the page was closed during the request,
    // using the book and user taken before it.
    const DbResult<bool> stored = UserBudgetDao().saveBudgetList(userId, book.bookid, filter, saved);
    if (!stored.ok()) {
        qWarning() << "budget page: storing the saved budgets failed:" << stored.error();
    } else if (!saved.isEmpty()) {
        // The use is what the period's bills add up to, counted as the home
        // card counts it: read back from the table, not taken from the reply.
        const DbResult<QList<UserBudget>> counted = UserBudgetDao().listByDateFilter(userId, book, filter);
        // If reading back fails, `saved` keeps the reply with the device's figures copied in
        // above, and the view still gets a usable list.
        if (counted.ok())
            saved = counted.value();
        else
            qWarning() << "budget page: reading the saved budgets back failed:" << counted.error();
    }
    if (self) {
        // Reached after a failed store too, since the server has accepted the budgets by then; the
        // storing error only goes to the log.
        if (BudgetManageView* v = liveView())
            v->onSaveFinished(saved);
    }
    // An empty reply means the period's budgets were cleared, which gets its own user log entry,
    // whether or not the page is still open.
    if (saved.isEmpty()) {
        const DbResult<void> logged = UserLogDao().insert(UserLog::newClearBudgetLog(&book, &filter));
        if (!logged.ok())
            qWarning() << "budget page: the user log entry failed:" << logged.error();
    }
}

} // namespace zv
