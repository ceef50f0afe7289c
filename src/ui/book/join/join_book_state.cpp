/*
 * Holds the two server steps of joining a book by code. `lookUp` checks the text, asks for the
 * book and leaves it with its code in `m_found` and `m_code`; `join` needs that result and sends
 * the stored code. Each step has its own busy flag, set before its request, and each flag change
 * is announced with `changed`.
 */
#include "ui/book/join/join_book_state.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/catcher/start_task.h"
#include "net/sync/data_syncer_v2.h"

#include <QDebug>
#include <QPointer>

namespace zv {

JoinBookState::JoinBookState(QObject* parent) : QObject(parent) {}

QCoro::Task<bool> JoinBookState::lookUp(QString text)
{
    if (m_lookingUp)
        co_return false;
    const QString code = text.trimmed();
    if (code.isEmpty()) {
        toast(S::book_invite_code_empty());
        co_return false;
    }
    // Only too short a code is stopped here: 7 characters are refused, while 8 or more go to the
    // server.
    if (code.size() < kCodeLength) {
        toast(S::book_invite_code_short());
        co_return false;
    }
    // A book's membership belongs to an account.
    if (!AccountManager::instance().checkLogin())
        co_return false;
    m_lookingUp = true;
    Q_EMIT changed();
    QPointer<JoinBookState> self(this);
    const APIResult result = co_await BookAPI().getBookInfoByCode(AccountManager::instance().userId(), code);
    if (!self)
        co_return false;
    // Cleared before `showFound`, so its single `changed` reports the end of the lookup and the
    // book together.
    m_lookingUp = false;
    if (result.isSuccess()) {
        showFound(result.dataAs<Book>(), code);
        co_return true;
    }
    Q_EMIT changed();
    co_return false;
}

void JoinBookState::showFound(const Book& book, const QString& code)
{
    m_found = book;
    m_code = code;
    Q_EMIT changed();
}

QCoro::Task<bool> JoinBookState::join()
{
    if (m_joining || !m_found)
        co_return false;
    if (!AccountManager::instance().checkLogin())
        co_return false;
    m_joining = true;
    Q_EMIT changed();
    QPointer<JoinBookState> self(this);
    // The code that found the book, whatever happened since.
    const APIResult result = co_await BookAPI().joinBookByCode(AccountManager::instance().userId(), m_code);
    if (!self)
        co_return false;
    // Only a refusal clears the flag. After a success `m_joining` stays set, so a further call
    // returns false at once.
    if (!result.isSuccess()) {
        m_joining = false;
        Q_EMIT changed();
        co_return false;
    }
    const Book joined = result.dataAs<Book>();
    // A failed local write is logged but does not undo the join: the event, the sync and the true
    // result still follow.
    if (const DbResult<bool> written = BookDao().insertOrReplace(joined); !written)
        qWarning().noquote() << "Join book: the joined book was not stored:" << written.error();
    EventBus::eventBus().sendEvent(QStringLiteral("book_refresh_local"));
    if (startSync)
        startSync();
    else
        startTask(DataSyncerV2::instance().startSync());
    co_return true;
}

} // namespace zv
