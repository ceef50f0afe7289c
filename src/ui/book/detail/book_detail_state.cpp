/*
 * Decides what the signed-in user may do with one book and carries out hiding, removing a member
 * and leaving. Members fetched by the presenter arrive in onGetMembers, and the change signal
 * tells the page to redraw. Hiding and quitting ask the server first and touch the local data only
 * after its success, then inform the book manager and the event bus. The object can be destroyed
 * while a request is out, so those coroutines copy what they need beforehand and check a QPointer
 * before using members again.
 */
#include "ui/book/detail/book_detail_state.h"

#include "core/event_bus.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"
#include "ui/book/member/book_member_presenter_impl.h"

#include <QDebug>
#include <QPointer>

namespace zv {

BookDetailState::BookDetailState(Book book, QObject* parent) : QObject(parent), m_book(std::move(book))
{
    m_presenter = new BookMemberPresenterImpl(this, this, this);
}

QString BookDetailState::me()
{
    // Read afresh on each call, so the owner tests follow a change of account.
    return AccountManager::instance().userId();
}

void BookDetailState::takeEdited(const Book& book)
{
    if (book.bookid != m_book.bookid)
        return;
    m_book = book;
    Q_EMIT changed();
}

bool BookDetailState::canEditBook() const
{
    return m_book.isBookOwner(me());
}

QCoro::Task<void> BookDetailState::refresh()
{
    // The local default book lives only on the device: the service has no
    // members of it to give, and asking would only bring its refusal.
    if (m_book.bookid == Book::kDefaultBookId)
        co_return;
    co_await m_presenter->getMembers(me(), m_book.bookid);
}

void BookDetailState::onGetMembers(const QList<BookMember>& members)
{
    m_members = members;
    Q_EMIT changed();
}

bool BookDetailState::mayEdit() const
{
    if (canEditBook())
        return true;
    toast(S::book_can_not_edit_other_book());
    return false;
}

bool BookDetailState::mayMigrate() const
{
    if (m_book.isOwner())
        return true;
    toast(S::migrate_book_error_only_owner());
    return false;
}

bool BookDetailState::mayClear() const
{
    if (m_book.isOwner())
        return true;
    toast(S::error_only_book_owner_can_clear());
    return false;
}

bool BookDetailState::mayDelete() const
{
    // Tested before ownership, so the owner of the default book is told why it cannot be deleted.
    if (m_book.bookid == Book::kDefaultBookId) {
        toast(S::error_can_not_delete_default_book());
        return false;
    }
    if (m_book.isOwner())
        return true;
    toast(S::error_can_not_delete_other_book());
    return false;
}

bool BookDetailState::mayInvite() const
{
    // Here ownership comes first: someone who owns neither kind of book sees the owner message
    // even for the default one.
    if (!m_book.isBookOwner(me())) {
        toast(S::book_member_invite_only_owner());
        return false;
    }
    if (m_book.bookid == Book::kDefaultBookId) {
        toast(S::book_member_not_for_default_book());
        return false;
    }
    return true;
}

QCoro::Task<bool> BookDetailState::toggleVisible()
{
    if (m_book.bookid == Book::kDefaultBookId) {
        toast(S::book_hide_except_default());
        co_return false;
    }
    // A second tap while the server decides would toggle the server's copy back.
    if (m_changingVisible)
        co_return false;
    // No suspension lies between the test above and this line, so a second tap cannot slip in
    // between.
    m_changingVisible = true;
    Q_EMIT changed();
    QPointer<BookDetailState> self(this);
    const qint64 bookId = m_book.bookid;
    const APIResult result = co_await BookAPI().changeVisible(me(), bookId);
    // Must come before any member is read, the flag below included.
    if (!self)
        co_return false;
    // Cleared before the result is examined, so a failed request can be tried again.
    m_changingVisible = false;
    if (!result.isSuccess()) {
        Q_EMIT changed();
        co_return false;
    }
    // Only 1 counts as shown: 1 becomes 0, and any other value becomes 1.
    m_book.visible = m_book.visible == 1 ? 0 : 1;
    // Stored before the event below is sent, so a listener that reads the database finds the new
    // value. A failed write is only logged, since the server has already accepted the change.
    if (const DbResult<bool> stored = BookDao().insertOrReplace(m_book); !stored)
        qWarning().noquote() << "Book details: the book's visibility was not stored:" << stored.error();
    // Tested after the flip, so this runs for a book just hidden, not for one shown again.
    if (m_book.visible != 1)
        BookManager::instance().hideBook(bookId);
    EventBus::eventBus().sendEvent(QStringLiteral("book_refresh_local"));
    Q_EMIT changed();
    co_return true;
}

std::optional<QString> BookDetailState::quitQuestion(const QString& memberId) const
{
    // Removal is tested first and wins if both tests should hold.
    if (BookMember::canRemoveMember(m_book.userid, memberId))
        return S::book_member_remove_confirm();
    if (BookMember::canQuitBook(m_book.userid, memberId))
        return S::book_member_quit_confirm();
    return std::nullopt;
}

QCoro::Task<bool> BookDetailState::doQuitBook(QString memberId)
{
    QPointer<BookDetailState> self(this);
    const qint64 bookId = m_book.bookid;
    // Settled before the request, because m_book may no longer exist when the answer comes.
    const bool owner = m_book.isBookOwner(me());
    const APIResult result = co_await BookAPI().removeMember(me(), bookId, memberId);
    if (!result.isSuccess())
        co_return false;
    if (owner) {
        // The removal has succeeded on the server, so the answer is true even with no list left to
        // update.
        if (!self)
            co_return true;
        for (int i = 0; i < m_members.size(); ++i) {
            if (m_members.at(i).id == memberId) {
                m_members.removeAt(i);
                // Stops at the first match; after removeAt the following entries have moved down
                // by one.
                break;
            }
        }
        Q_EMIT changed();
        co_return true;
    }
    // Left the book: its row goes, and so do the bills the others recorded
    // there, which the member no longer sees; the member's own stay theirs.
    const qint64 current = BookManager::instance().getCurrentBookId();
    // This branch uses only locals, singletons and the static me(), so it completes even if the
    // state is gone. A database failure is logged and the remaining steps still run.
    if (const DbResult<bool> deleted = BookDao().deleteById(bookId); !deleted)
        qWarning().noquote() << "Book details: the left book's row was not deleted:" << deleted.error();
    if (const DbResult<int> dropped = BillDao().deleteOthersOfBook(me(), bookId); !dropped)
        qWarning().noquote() << "Book details: the left book's bills were not dropped:" << dropped.error();
    // "book.delete" may close the page and this state with it: nothing of
    // `this` is touched from here on.
    BookManager::instance().deleteBook(bookId);
    if (bookId == current)
        EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    co_return true;
}

} // namespace zv
