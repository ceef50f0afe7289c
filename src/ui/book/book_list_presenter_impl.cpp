/*
 * Moves a user's book list between the server, the local table and a view. refresh() reports the
 * stored list first unless forced, and when a load is due it calls loadFromAPI(), which stores,
 * sorts and reports the reply and then updates the current book. The load counter in m_shared ties
 * these coroutines together: each load takes the next number, and a reply whose number is no
 * longer the latest is dropped. A weak pointer to the same object tells a resumed coroutine
 * whether the presenter still exists.
 */
#include "ui/book/book_list_presenter_impl.h"

#include "core/event_bus.h"
#include "core/shared_functions.h"
#include "db/book_dao.h"
#include "db/book_member_dao.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"
#include "ui/book/book_list_view.h"

#include <QDebug>
#include <algorithm>

namespace zv {

namespace {

// A book without a config and one whose config has no range both give nullopt, so they compare as
// equal.
std::optional<QString> rangeOf(const Book& book)
{
    return book.config ? book.config->range : std::nullopt;
}

} // namespace

BookListPresenterImpl::BookListPresenterImpl(BookListView* view) : m_view(view) {}

BookListPresenterImpl::~BookListPresenterImpl() = default;

// Called with 1 or 0 only: visibility -1 has no key of its own and uses both stamps,
// "book_refresh_1" and "book_refresh_0".
QString BookListPresenterImpl::refreshKey(int visible)
{
    return QStringLiteral("book_refresh_") + QString::number(visible);
}

// Must match queryArgs() in order and number of placeholders: visibility 0 gives three, the user
// id twice and then 0, while -1 gives only the two ids.
QStringList BookListPresenterImpl::queryWheres(int visible)
{
    QStringList wheres{QStringLiteral("(userid=? OR memberid=?)")};
    if (visible != -1)
        wheres << QStringLiteral("visible=?");
    return wheres;
}

QVariantList BookListPresenterImpl::queryArgs(const QString& userId, int visible)
{
    // In SQL a comparison with NULL is never true, so a null id becomes an empty but non-null
    // text.
    const QString uid = userId.isNull() ? QStringLiteral("") : userId;
    QVariantList args{uid, uid};
    if (visible != -1)
        args << visible;
    return args;
}

void BookListPresenterImpl::report(const QList<Book>& books, bool isFinal) const
{
    if (m_view)
        m_view->onGetList(books, isFinal);
}

QCoro::Task<void> BookListPresenterImpl::refresh(int visible, bool force)
{
    const bool signedIn = AccountManager::instance().isLogin();
    if (!force) {
        const QList<Book> books = loadFromDB(visible);
        const bool due = needRefresh(books, visible);
        // Final means that nothing follows. A due list is therefore reported as not final only if
        // someone is signed in, since otherwise no load comes after it.
        report(books, !due || !signedIn);
        if (!due || !signedIn)
            co_return;
    } else if (!signedIn) {
        co_return;
    }
    const std::weak_ptr<Shared> alive = m_shared;
    // Worked out before the call because loadFromAPI() raises the counter as soon as it starts.
    // With loads at 3 this load is number 4; if another begins meanwhile the counter reads 5 and
    // this one stays silent.
    const quint64 mine = m_shared->loads + 1;
    QCoro::Task<std::optional<QList<Book>>> load = loadFromAPI(visible);
    const std::optional<QList<Book>> loaded = co_await std::move(load);
    // The presenter may have been destroyed during the wait, so no member may be touched until
    // this lock succeeds. A load that returned books has already reported them.
    const std::shared_ptr<Shared> shared = alive.lock();
    // Gone, or a newer load owns the view now and will end the refresh.
    if (!shared || shared->loads != mine || loaded)
        co_return;
    // The failure was shown by the request layer; the table still holds the
    // last good list, and the spinner must stop.
    report(loadFromDB(visible), true);
}

QList<Book> BookListPresenterImpl::loadFromDB(int visible) const
{
    ListOptions options;
    options.whereEquals = false;
    options.orderCols = {OrderByCol{QStringLiteral("visible"), false},
                         OrderByCol{QStringLiteral("sort"), true},
                         OrderByCol{QStringLiteral("createtime"), true}};
    const DbResult<QList<Book>> books = BookDao().listAll(
        queryWheres(visible), queryArgs(AccountManager::instance().userId(), visible), options);
    // A failed read looks like an empty list to the caller, and needRefresh() treats that as a
    // reason to ask the server.
    if (!books) {
        qWarning().noquote() << "BookListPresenterImpl: books not read:" << books.error();
        return {};
    }
    return books.value();
}

bool BookListPresenterImpl::needRefresh(const std::optional<QList<Book>>& books, int visible)
{
    // A list holding only the default book counts as empty, and the stamps are then not looked at.
    if (!books || std::none_of(books->cbegin(), books->cend(),
                               [](const Book& b) { return b.bookid != Book::kDefaultBookId; }))
        return true;
    if (visible == -1)
        return isExpired(refreshKey(1), kRefreshIntervalMs) || isExpired(refreshKey(0), kRefreshIntervalMs);
    return isExpired(refreshKey(visible), kRefreshIntervalMs);
}

QCoro::Task<std::optional<QList<Book>>> BookListPresenterImpl::loadFromAPI(int visible)
{
    const std::weak_ptr<Shared> alive = m_shared;
    // Taken before the first suspension, so loads are numbered in the order they were started, not
    // in the order their replies arrive.
    const quint64 mine = ++m_shared->loads;
    const QString userId = AccountManager::instance().userId();
    QCoro::Task<APIResult> call = BookAPI().list(userId, visible);
    const APIResult result = co_await std::move(call);
    const std::shared_ptr<Shared> shared = alive.lock();
    if (!shared || !result.isSuccess())
        co_return std::nullopt;
    // The user may have changed during the wait. Without this test one user's books would be
    // stored under another's id.
    if (shared->loads != mine || AccountManager::instance().userId() != userId)
        co_return std::nullopt;
    QList<Book> books = result.dataAs<QList<Book>>();
    const bool signedIn = !userId.isEmpty();
    if (signedIn)
        saveNewBookList(books, visible);
    // Sorting after the save is enough, because loadFromDB() orders the stored rows by its own
    // query.
    sortBookList(books);
    report(books, true);
    if (signedIn)
        checkCurrentBookChange(books);
    co_return books;
}

bool BookListPresenterImpl::saveNewBookList(const QList<Book>& books, int visible) const
{
    const QString userId = AccountManager::instance().userId();
    // Rows saved under nobody would be shown to whoever signs in next.
    if (userId.isEmpty())
        return false;
    // The rows are replaced before the stamps are written, so a failed write leaves the stamps as
    // they were.
    const DbResult<void> saved = BookDao().replaceUserBooks(userId, visible, books);
    if (!saved) {
        qWarning().noquote() << "BookListPresenterImpl: books not stored:" << saved.error();
        return false;
    }
    for (const Book& book : books) {
        // A book that carries no members leaves its stored members untouched. A failed member
        // write is logged but does not change the result.
        if (book.members && !book.members->isEmpty()) {
            if (const DbResult<void> members = BookMemberDao().saveAll(*book.members, book.bookid); !members)
                qWarning().noquote() << "BookListPresenterImpl: members not stored:" << members.error();
        }
    }
    // An empty list is stored but not stamped, so the next unforced refresh asks the server again.
    if (books.isEmpty())
        return true;
    if (visible == -1) {
        recordExpire(refreshKey(1));
        recordExpire(refreshKey(0));
    } else {
        recordExpire(refreshKey(visible));
    }
    return true;
}

QList<Book> BookListPresenterImpl::withLocalDefault(const QList<Book>& serviceBooks, int visible)
{
    if (visible == 0 || !AccountManager::instance().isLogin())
        return serviceBooks;
    QList<Book> books{Book::newDefaultBook()};
    // For ids 5, -1 and 7 the result is -1, 5, 7: the fresh default book leads and a stored copy
    // of it is skipped.
    for (const Book& book : serviceBooks) {
        if (book.bookid != Book::kDefaultBookId)
            books.append(book);
    }
    return books;
}

QList<Book> BookListPresenterImpl::choosableFromDB(int visible)
{
    // The temporary presenter has no view, so this is a plain read that reports to nobody.
    return withLocalDefault(BookListPresenterImpl().loadFromDB(visible), visible);
}

void BookListPresenterImpl::sortBookList(QList<Book>& books)
{
    // A strict weak order: equal sort values and times fall back to the id,
    // so the result does not depend on the order the server sent.
    std::sort(books.begin(), books.end(), [](const Book& a, const Book& b) {
        if (a.visible != b.visible)
            return a.visible > b.visible;
        // After this test either both books have a sort value or neither does, so the next one can
        // compare them directly. Sort values 2, none, 1 come out as 1, 2, none.
        if (a.sort.has_value() != b.sort.has_value())
            return a.sort.has_value();
        if (a.sort && *a.sort != *b.sort)
            return *a.sort < *b.sort;
        if (a.createtime != b.createtime)
            return a.createtime < b.createtime;
        return a.bookid < b.bookid;
    });
}

void BookListPresenterImpl::checkCurrentBookChange(const QList<Book>& books)
{
    BookManager& manager = BookManager::instance();
    // Held as a copy because updateCurrentBook() replaces the manager's record, and the
    // comparisons below need the old values.
    const Book before = manager.currentBook();
    const auto found = std::find_if(books.cbegin(), books.cend(),
                                    [&](const Book& b) { return b.bookid == before.bookid; });
    if (found == books.cend()) {
        manager.switch2Default();
        return;
    }
    manager.updateCurrentBook(*found);
    // At most one event goes out: when the name or cover changed, a range change in the same reply
    // is covered by "book.submit", which carries the whole book.
    if (found->name != before.name || found->cover != before.cover)
        EventBus::eventBus().sendEvent(QStringLiteral("book.submit"), QVariant::fromValue(*found));
    else if (rangeOf(*found) != rangeOf(before))
        EventBus::eventBus().sendEvent(QStringLiteral("book.rangechanged"));
}

} // namespace zv
