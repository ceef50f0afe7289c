#include "ui/book/book_list_presenter_impl.h"

#include "core/event_bus.h"
#include "core/shared_functions.h"
#include "db/book_dao.h"
#include "db/book_member_dao.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"

#include <QDebug>
#include <algorithm>

namespace zv {

namespace {

std::optional<QString> rangeOf(const Book& book)
{
    return book.config ? book.config->range : std::nullopt;
}

} // namespace

QString BookListPresenterImpl::refreshKey(int visible)
{
    return QStringLiteral("book_refresh_") + QString::number(visible);
}

QCoro::Task<std::optional<QList<Book>>> BookListPresenterImpl::loadFromAPI(int visible) const
{
    const APIResult result = co_await BookAPI().list(AccountManager::instance().userId(), visible);
    if (!result.isSuccess())
        co_return std::nullopt;
    QList<Book> books = result.dataAs<QList<Book>>();
    saveNewBookList(books, visible);
    sortBookList(books);
    checkCurrentBookChange(books);
    co_return books;
}

bool BookListPresenterImpl::saveNewBookList(const QList<Book>& books, int visible) const
{
    const DbResult<void> saved = BookDao().replaceUserBooks(AccountManager::instance().userId(), visible, books);
    if (!saved) {
        qWarning().noquote() << "BookListPresenterImpl: books not stored:" << saved.error();
        return false;
    }
    for (const Book& book : books) {
        if (book.members && !book.members->isEmpty()) {
            if (const DbResult<void> members = BookMemberDao().saveAll(*book.members, book.bookid); !members)
                qWarning().noquote() << "BookListPresenterImpl: members not stored:" << members.error();
        }
    }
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

void BookListPresenterImpl::sortBookList(QList<Book>& books)
{
    std::stable_sort(books.begin(), books.end(), [](const Book& a, const Book& b) {
        if (a.visible != b.visible)
            return a.visible > b.visible;
        if (a.sort == b.sort)
            return a.createtime < b.createtime;
        if (!a.sort || !b.sort)
            return !a.sort; // no sort value before a number, as null compares lowest
        return *a.sort < *b.sort;
    });
}

void BookListPresenterImpl::checkCurrentBookChange(const QList<Book>& books)
{
    BookManager& manager = BookManager::instance();
    const Book before = manager.currentBook();
    const auto found = std::find_if(books.cbegin(), books.cend(),
                                    [&](const Book& b) { return b.bookid == before.bookid; });
    if (found == books.cend()) {
        manager.switch2Default();
        return;
    }
    manager.updateCurrentBook(*found);
    if (found->name != before.name || found->cover != before.cover)
        EventBus::eventBus().sendEvent(QStringLiteral("book.submit"), QVariant::fromValue(*found));
    else if (rangeOf(*found) != rangeOf(before))
        EventBus::eventBus().sendEvent(QStringLiteral("book.rangechanged"));
}

} // namespace zv
