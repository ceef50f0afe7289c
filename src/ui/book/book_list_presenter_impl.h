#pragma once

#include "model/book.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace zv {

/// The user's books (ledgers) between the server and the local book table:
/// fetches a visibility's list, replaces the cached rows with it, orders it
/// and keeps the current book in step with what the server returned.
/// Visibility: -1 all, 1 shown, 0 hidden books. Sign-in uses it to load the
/// shown books and to store the books of its reply.
class BookListPresenterImpl final
{
public:
    /// The per-user refresh stamp of a visibility: "book_refresh_" + visible.
    static QString refreshKey(int visible);

    /// `book/list` for the visibility; on code 200 the cache is replaced,
    /// the list ordered and the current book checked. None on failure.
    QCoro::Task<std::optional<QList<Book>>> loadFromAPI(int visible) const;
    /// Replaces the cached books of the visibility with `books` and each
    /// book's stored members when it carries any; a non-empty list stamps
    /// the visibility (both stamps for -1). False when the table write failed.
    bool saveNewBookList(const QList<Book>& books, int visible) const;

    /// The server order: shown before hidden, then by `sort`, equal sorts by
    /// creation time.
    static void sortBookList(QList<Book>& books);
    /// Keeps `BookManager` in step: a current book missing from the list
    /// falls back to the saved or default book; a found one replaces the
    /// held record ("book.submit" when its name or cover changed, else
    /// "book.rangechanged" when its month range did).
    static void checkCurrentBookChange(const QList<Book>& books);
};

} // namespace zv
