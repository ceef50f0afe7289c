#include "net/book_manager.h"

#include "core/event_bus.h"
#include "core/kv.h"
#include "core/toast.h"
#include "db/book_dao.h"
#include "net/account_manager.h"
#include "net/sync_hooks.h"

#include <QDebug>
#include <QVariantList>

namespace zv {

namespace {

Book localDefaultBook()
{
    return Book::newDefaultBook(false);
}

} // namespace

BookManager& BookManager::instance()
{
    static BookManager manager;
    return manager;
}

bool BookManager::isLogin()
{
    return AccountManager::instance().isLogin();
}

void BookManager::init()
{
    m_currentBook = isLogin() ? getDefaultBook() : localDefaultBook();
}

const Book& BookManager::currentBook() const
{
    static const Book none = localDefaultBook();
    return m_currentBook ? *m_currentBook : none;
}

qint64 BookManager::getCurrentBookId() const
{
    return m_currentBook ? m_currentBook->bookid : Book::kDefaultBookId;
}

Book BookManager::getDefaultBook()
{
    const QString userId = AccountManager::instance().userId();
    const qint64 saved = KV::getUserInt(QLatin1String(kCurrentBookKey), Book::kDefaultBookId);
    const DbResult<std::optional<Book>> found = BookDao().findByUserAndId(saved, userId);
    if (!found) {
        qWarning().noquote() << "BookManager: the saved current book could not be read:" << found.error();
        return localDefaultBook();
    }
    if (found.value() && found.value()->canUser(userId))
        return *found.value();
    return localDefaultBook();
}

bool BookManager::switchBook(const Book& book, bool showToast)
{
    if (!isLogin() || book.bookid == getCurrentBookId())
        return false;
    m_currentBook = book;
    KV::saveUserInt(QLatin1String(kCurrentBookKey), book.bookid);
    EventBus::eventBus().sendEvent(QStringLiteral("book.switch"));
    if (showToast)
        toast(QStringLiteral("账本切换完毕"));
    return true;
}

void BookManager::switch2Default()
{
    switchBook(getDefaultBook(), false);
}

bool BookManager::updateCurrentBook(const Book& book)
{
    if (!isLogin() || book.bookid != getCurrentBookId())
        return false;
    m_currentBook = book;
    return true;
}

bool BookManager::deleteBook(qint64 bookId)
{
    if (!isLogin())
        return false;
    if (bookId == getCurrentBookId())
        switch2Default();
    SyncHooks::deleteBook(bookId);
    EventBus::eventBus().sendEvent(QStringLiteral("book.delete"), QVariantList{bookId});
    EventBus::eventBus().sendEvent(QStringLiteral("book_refresh_local"));
    return true;
}

bool BookManager::hideBook(qint64 bookId)
{
    if (!isLogin())
        return false;
    if (bookId == getCurrentBookId())
        switchBook(localDefaultBook(), false);
    return true;
}

} // namespace zv
