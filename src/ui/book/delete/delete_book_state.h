#pragma once

#include "model/book.h"

#include <QCoroTask>
#include <QObject>

namespace zv {

/// The logic of deleting a book: `book/delete`, then on success the book's
/// row and `BookManager::deleteBook` (the default book becomes current when
/// the deleted one was, then "book.delete" and "book_refresh_local"). The
/// book's bills, categories and members stay in the local tables. The busy
/// state ends with the reply, whatever it says.
class DeleteBookState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DeleteBookState)

public:
    explicit DeleteBookState(Book book, QObject* parent = nullptr);

    const Book& book() const { return m_book; }
    bool isBusy() const { return m_busy; }

    /// `_startDelete`: true when deleted.
    QCoro::Task<bool> startDelete();

Q_SIGNALS:
    void changed();

private:
    Book m_book;
    bool m_busy = false;
};

} // namespace zv
