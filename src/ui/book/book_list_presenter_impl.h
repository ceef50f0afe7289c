#pragma once

#include "model/book.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <optional>

namespace zv {

class BookListView;

/// The user's books (ledgers) between the server and the local book table:
/// reads the cached list of a visibility, decides when it must be fetched
/// again, replaces the cached rows with the server's list, orders it and
/// keeps the current book in step with what the server returned.
/// Visibility: -1 all, 1 shown, 0 hidden books. Sign-in uses it to load the
/// shown books and to store the books of its reply.
///
/// Each user of it makes its own instance. Server loads carry a sequence:
/// a reply that arrives after a newer load of the same instance started is
/// dropped, so an older list never replaces a newer one. A reply that
/// arrives after the instance is gone, or for another user than the one who
/// asked, is dropped too. Signed out nothing is stored and the current book
/// is left alone: the reply is only ordered and handed back.
class BookListPresenterImpl final
{
public:
    /// A list older than this is fetched again.
    static constexpr qint64 kRefreshIntervalMs = 43'200'000;

    /// `view` is optional; it must outlive the presenter.
    explicit BookListPresenterImpl(BookListView* view = nullptr);
    ~BookListPresenterImpl();
    Q_DISABLE_COPY_MOVE(BookListPresenterImpl)

    /// The per-user refresh stamp of a visibility: "book_refresh_" + visible.
    static QString refreshKey(int visible);

    /// Without `force`: the table's list goes to the view, final unless a
    /// server load is due and someone is signed in, in which case the load
    /// follows. With `force`: the server load alone, only when signed in. A
    /// failed load reports the table's list again as final.
    QCoro::Task<void> refresh(int visible, bool force);
    /// The cached books of the signed-in user for the visibility, shown
    /// before hidden, then by sort and creation time. Empty on a read failure.
    QList<Book> loadFromDB(int visible) const;
    /// Whether the server must be asked: no books of the service (the local
    /// default book does not count), or the stamp of the visibility (either
    /// stamp for -1) absent or older than 12 hours.
    static bool needRefresh(const std::optional<QList<Book>>& books, int visible);
    /// `book/list` for the visibility; on code 200 the cache is replaced,
    /// the list ordered, reported to the view as final and the current book
    /// checked. None on failure or for a dropped reply.
    QCoro::Task<std::optional<QList<Book>>> loadFromAPI(int visible);
    /// Replaces the signed-in user's cached books of the visibility with
    /// `books` and each book's stored members when it carries any; a
    /// non-empty list stamps the visibility (both stamps for -1). False when
    /// nobody is signed in or the table write failed.
    bool saveNewBookList(const QList<Book>& books, int visible) const;

    /// The books a signed-in user can choose among: the local default book
    /// (id -1) first, then `serviceBooks` without any stored row of id -1.
    /// The default book lives only on the device, so the service's list
    /// never holds it; without it here, its bills and budget could not be
    /// reached again once another book became current. Hidden lists
    /// (visibility 0) and signed-out lists are handed back unchanged, since
    /// the default book cannot be hidden and signed out it is always current.
    static QList<Book> withLocalDefault(const QList<Book>& serviceBooks, int visible);
    /// `withLocalDefault` of the table's list of the visibility.
    static QList<Book> choosableFromDB(int visible);

    /// The server order: shown before hidden, books with a sort value before
    /// those without, sort ascending, then creation time, then book id; a
    /// strict order, so equal books come out the same whatever the input.
    static void sortBookList(QList<Book>& books);
    /// Keeps `BookManager` in step: a current book missing from the list
    /// falls back to the saved or default book; a found one replaces the
    /// held record ("book.submit" when its name or cover changed, else
    /// "book.rangechanged" when its month range did).
    static void checkCurrentBookChange(const QList<Book>& books);

private:
    static QStringList queryWheres(int visible);
    static QVariantList queryArgs(const QString& userId, int visible);
    void report(const QList<Book>& books, bool isFinal) const;

    struct Shared
    {
        quint64 loads = 0;
    };
    BookListView* m_view;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

} // namespace zv
