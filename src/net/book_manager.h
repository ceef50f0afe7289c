#pragma once

#include "model/book.h"

#include <QtGlobal>
#include <optional>

namespace zv {

/// The current book: where new bills go by default and whose data most
/// screens show. One process-wide instance. While nobody is signed in it is
/// the local default book (id -1); signed in, it is the user's saved book
/// ("key_current_bookid") when the local book table still holds it for the
/// user, else the local default book.
///
/// Events: "book.switch" when the current book changes, "book.delete" [id]
/// and then "book_refresh_local" after a book was deleted or left.
class BookManager final
{
public:
    static BookManager& instance();

    /// Chooses the current book for whoever is signed in. Sends nothing.
    void init();
    /// The current book (the local default book before the first init).
    const Book& currentBook() const;
    qint64 getCurrentBookId() const;

    /// Makes the book current, saves its id and sends "book.switch" (with
    /// the toast when showToast). False, changing nothing, while signed out
    /// or when the book is already current.
    bool switchBook(const Book& book, bool showToast = true);
    /// Switches, without a toast, to the saved book or the local default book.
    void switch2Default();
    /// Takes a fresher record of the current book (same id). False while
    /// signed out or for another book. Sends nothing, stores nothing.
    bool updateCurrentBook(const Book& book);
    /// After the book's row was removed (deleted or left): leaves it when it
    /// is current, forgets its last-pull time and sends "book.delete" [id]
    /// then "book_refresh_local". False while signed out.
    bool deleteBook(qint64 bookId);
    /// After the book was hidden: the local default book becomes current
    /// when it was the current one. False while signed out.
    bool hideBook(qint64 bookId);

    static constexpr const char* kCurrentBookKey = "key_current_bookid";

private:
    BookManager() = default;
    Q_DISABLE_COPY_MOVE(BookManager)

    static bool isLogin();
    /// The saved book when it is open to the user, else the local default book.
    static Book getDefaultBook();

    std::optional<Book> m_currentBook;
};

} // namespace zv
