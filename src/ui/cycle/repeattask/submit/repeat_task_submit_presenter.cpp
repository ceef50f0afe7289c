/*
 * Runs the editor's server actions as coroutines around one form state, which loadInitData first
 * completes with the rows behind the template's ids. Saving, toggling and deleting then share one
 * path: check the action's own flag and the login, raise the flag, await the request, lower the
 * flag, and touch the local tables and the event bus only after a successful reply. A failed local
 * write is logged and does not change the result, because the server has already accepted the
 * change by then.
 */
#include "ui/cycle/repeattask/submit/repeat_task_submit_presenter.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/toast.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "db/category_dao.h"
#include "db/repeat_task_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/repeat_task_api.h"
#include "net/parser/repeat_task_submit_bean.h"
#include "ui/image/image_panel_state.h"

#include <QDebug>
#include <QPointer>

namespace zv {

RepeatTaskSubmitPresenter::RepeatTaskSubmitPresenter(std::optional<RepeatTask> task, QObject* parent)
    : QObject(parent), m_state(std::move(task))
{
}

// A new template has nothing to look up, so it returns here without emitting changed(). For an
// edited one the signal comes once, after all lookups, so listeners redraw from a complete state.
void RepeatTaskSubmitPresenter::loadInitData()
{
    if (!m_state.task() || !m_state.task()->data)
        return;
    const RepeatTaskData data = *m_state.task()->data;
    if (data.bookId) {
        const DbResult<std::optional<Book>> book = BookDao().findById(*data.bookId);
        if (book && book.value())
            m_state.setBook(*book.value());
    }
    // A category carried by the template wins over the table. An id of 0 or below means no
    // category and is not looked up.
    if (!data.category && data.cateid && *data.cateid > 0) {
        const DbResult<std::optional<Category>> category = CategoryDao().findById(*data.cateid);
        if (category && category.value())
            m_state.setCategory(*category.value());
    }
    AssetDao assets;
    const DbResult<std::optional<Asset>> from = assets.findById(data.fromid);
    if (from && from.value())
        m_state.setFromAsset(*from.value());
    // The one-asset types leave the target empty, even if the template carries a target id.
    if (RepeatTaskSubmitState::isTwoAssetType(m_state.billType())) {
        const DbResult<std::optional<Asset>> target = assets.findById(data.targetid);
        if (target && target.value())
            m_state.setTargetAsset(*target.value());
    }
    Q_EMIT changed();
}

void RepeatTaskSubmitPresenter::setSaving(bool saving)
{
    m_saving = saving;
    Q_EMIT savingChanged(saving);
}

void RepeatTaskSubmitPresenter::setToggling(bool toggling)
{
    m_toggling = toggling;
    Q_EMIT togglingChanged(toggling);
}

void RepeatTaskSubmitPresenter::storeBills(const RepeatTaskSubmitBean& bean)
{
    if (!bean.bills || bean.bills->isEmpty())
        return;
    // A failed write is only logged; both events still go out.
    if (const DbResult<void> stored = BillDao().saveAll(*bean.bills); !stored)
        qWarning().noquote() << "repeat task: the bills of the reply could not be stored:" << stored.error();
    EventBus::eventBus().sendEvent(QStringLiteral("asset.refresh_force"));
    EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
}

QCoro::Task<bool> RepeatTaskSubmitPresenter::save(const ImagePanelState* images)
{
    if (m_saving || !AccountManager::instance().checkLogin())
        co_return false;
    // The refusals below return before the saving flag is raised, so the user can correct the form
    // and save again at once.
    if (const QString refused = m_state.checkSave(); !refused.isEmpty()) {
        toast(refused);
        co_return false;
    }
    // An image still uploading has no key yet; saving now would drop it.
    if (images && !images->isImagePrepared()) {
        toast(S::bill_image_is_uploading());
        images->retryWaitingUploads();
        co_return false;
    }
    const QDateTime now = Clock::instance().now();
    const QString userId = AccountManager::instance().userId();
    // Without an image panel there are no keys, and buildTask then sends the template without
    // images.
    const RepeatTask task = m_state.buildTask(images ? images->getImageKeys() : std::nullopt, now, userId);
    // Keeps the default time that was just sent, so a retry repeats it: a save at 9:05 puts "9:5"
    // in the form, and another attempt at 9:20 still sends "9:5".
    if (!m_state.time() && task.data && task.data->time)
        m_state.setTimeText(*task.data->time);
    setSaving(true);
    // The page can be closed while the request runs, which destroys this object. After the await
    // the guarded pointer must be tested before any member is touched.
    QPointer<RepeatTaskSubmitPresenter> self(this);
    const APIResult result = co_await RepeatTaskAPI().submit(userId, task.toJson());
    if (!self)
        co_return false;
    // Lowered before the result is looked at, so a refused save can be tried again.
    setSaving(false);
    if (!result.isSuccess())
        co_return false;
    const RepeatTaskSubmitBean bean = result.dataAs<RepeatTaskSubmitBean>();
    if (bean.task) {
        // The server's version of the template is stored, not the one that was sent.
        if (const DbResult<bool> stored = RepeatTaskDao().insertOrReplace(*bean.task); !stored)
            qWarning().noquote() << "repeat task: the saved template could not be stored:" << stored.error();
        // A newly created template is not taken into the state, so isEdit() keeps its answer for
        // this form.
        if (m_state.isEdit())
            m_state.setTask(*bean.task);
    }
    storeBills(bean);
    // Sent after the writes, so a listener that reads the tables finds the new rows.
    EventBus::eventBus().sendEvent(QString::fromLatin1(kRefreshEvent));
    co_return true;
}

QCoro::Task<bool> RepeatTaskSubmitPresenter::toggle()
{
    if (m_toggling || !m_state.task() || !AccountManager::instance().checkLogin())
        co_return false;
    // The request names the template by its id, so one without an id cannot be toggled.
    const std::optional<qint64> id = m_state.task()->taskId;
    if (!id)
        co_return false;
    setToggling(true);
    QPointer<RepeatTaskSubmitPresenter> self(this);
    const APIResult result = co_await RepeatTaskAPI().toggle(AccountManager::instance().userId(), *id);
    if (!self)
        co_return false;
    setToggling(false);
    if (!result.isSuccess())
        co_return false;
    const RepeatTaskSubmitBean bean = result.dataAs<RepeatTaskSubmitBean>();
    // The server's status is the truth (a finished template may stay
    // finished); only a reply without the template is flipped here.
    if (bean.task) {
        m_state.setTask(*bean.task);
    } else {
        // A missing status counts as suspended, so the flip turns it into running.
        const int status = m_state.task()->status.value_or(RepeatTask::kStatusSuspended);
        m_state.setTaskStatus(status == RepeatTask::kStatusSuspended ? RepeatTask::kStatusRunning
                                                                     : RepeatTask::kStatusSuspended);
    }
    // Both branches end in the state's template, so the row written here matches what the page
    // shows.
    if (const DbResult<bool> stored = RepeatTaskDao().insertOrReplace(*m_state.task()); !stored)
        qWarning().noquote() << "repeat task: the toggled template could not be stored:" << stored.error();
    storeBills(bean);
    EventBus::eventBus().sendEvent(QString::fromLatin1(kRefreshEvent));
    Q_EMIT changed();
    co_return true;
}

QCoro::Task<bool> RepeatTaskSubmitPresenter::remove()
{
    if (m_deleting || !m_state.task() || !m_state.task()->taskId || !AccountManager::instance().checkLogin())
        co_return false;
    // Copied before the await, since a toggle finishing meanwhile may replace the state's
    // template; the same id then serves the request and the local delete.
    const qint64 id = *m_state.task()->taskId;
    // Unlike saving and toggling, this flag has no signal; callers can only ask isDeleting().
    m_deleting = true;
    QPointer<RepeatTaskSubmitPresenter> self(this);
    const APIResult result = co_await RepeatTaskAPI().deleteTask(AccountManager::instance().userId(), id);
    if (!self)
        co_return false;
    m_deleting = false;
    if (!result.isSuccess())
        co_return false;
    // A row that cannot be removed is logged and the result is still true, as the server has
    // already deleted the template.
    if (const DbResult<bool> removed = RepeatTaskDao().deleteById(id); !removed)
        qWarning().noquote() << "repeat task: the deleted template's row could not be removed:"
                             << removed.error();
    EventBus::eventBus().sendEvent(QString::fromLatin1(kRefreshEvent));
    co_return true;
}

} // namespace zv
