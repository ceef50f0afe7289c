/*
 * Deletes a book on the server first and, only if that succeeds, its local row, and then tells
 * BookManager.
 */
#include "ui/book/delete/delete_book_state.h"

#include "db/book_dao.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"

#include <QDebug>
#include <QPointer>

namespace zv {

DeleteBookState::DeleteBookState(Book book, QObject* parent) : QObject(parent), m_book(std::move(book)) {}

QCoro::Task<bool> DeleteBookState::startDelete()
{
    if (m_busy || !AccountManager::instance().checkLogin())
        co_return false;
    // The id is copied because this object may be gone after the wait, while the local clean-up
    // must still run.
    const qint64 bookId = m_book.bookid;
    m_busy = true;
    Q_EMIT changed();
    QPointer<DeleteBookState> self(this);
    const APIResult result = co_await BookAPI().deleteBook(AccountManager::instance().userId(), bookId);
    if (self) {
        m_busy = false;
        Q_EMIT changed();
    }
    if (!result.isSuccess())
        co_return false;
    // A row that could not be deleted is only logged: the server has already removed the book, so
    // BookManager is told and the result is true.
    if (const DbResult<bool> deleted = BookDao().deleteById(bookId); !deleted)
        qWarning().noquote() << "Delete book: the book's row was not deleted:" << deleted.error();
    BookManager::instance().deleteBook(bookId);
    co_return true;
}

} // namespace zv
