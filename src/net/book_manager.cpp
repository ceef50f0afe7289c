/*
 * Holds the current book in memory and its id in the user's key-value store. init restores the
 * book from the saved id through the database; switchBook changes both and announces it by event.
 * The methods that change the choice do nothing while nobody is signed in, and report that by
 * returning false where they return a value.
 */
#include "net/book_manager.h"

#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_type_error.h"
#include "core/toast.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/sync_hooks.h"

#include <QDebug>
#include <QVariantList>

#include <utility>

namespace zv {

namespace {

// Named in the current language at each call, so a language switch renames
// the book that needs no server.
Book localDefaultBook()
{
    return Book::newDefaultBook();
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
    // Signed out, no book is held; the getters then answer with the local default book and its id.
    m_currentBook = isLogin() ? std::optional<Book>(getDefaultBook()) : std::nullopt;
}

const Book& BookManager::currentBook() const
{
    // A held book with the default id is not returned as stored but built anew below, so that its
    // name follows the language.
    if (m_currentBook && m_currentBook->bookid != Book::kDefaultBookId)
        return *m_currentBook;
    // All callers share this one object and the next such call overwrites it, so copy the book to
    // keep its present state.
    static Book local;
    local = localDefaultBook();
    return local;
}

qint64 BookManager::getCurrentBookId() const
{
    return m_currentBook ? m_currentBook->bookid : Book::kDefaultBookId;
}

namespace {

// A saved id of another kind (a text, a number with a fraction) names no
// book: the local default book is current, as with no saved id.
qint64 savedBookId()
{
    try {
        return KV::getUserInt(QLatin1String(BookManager::kCurrentBookKey), Book::kDefaultBookId);
    } catch (const KvTypeError& e) {
        static bool logged = false;
        // exchange returns the old flag, so the warning appears once per run although the id may
        // be read often.
        if (!std::exchange(logged, true))
            qWarning() << "BookManager: the saved current book has the wrong kind:" << e.what();
        return Book::kDefaultBookId;
    }
}

} // namespace

Book BookManager::getDefaultBook()
{
    const QString userId = AccountManager::instance().userId();
    const qint64 saved = savedBookId();
    const DbResult<std::optional<Book>> found = BookDao().findByUserAndId(saved, userId);
    // A failed read is logged and differs from a read that finds no book; both end at the local
    // default book.
    if (!found) {
        qWarning().noquote() << "BookManager: the saved current book could not be read:" << found.error();
        return localDefaultBook();
    }
    // Finding the row is not enough: canUser must also accept this user.
    if (found.value() && found.value()->canUser(userId))
        return *found.value();
    return localDefaultBook();
}

bool BookManager::switchBook(const Book& book, bool showToast)
{
    // The same id counts as no switch: nothing is saved or sent. Use updateCurrentBook to replace
    // the contents of the current book.
    if (!isLogin() || book.bookid == getCurrentBookId())
        return false;
    // Memory and saved id are set before the event, so a listener that asks for the current book
    // gets the new one.
    m_currentBook = book;
    KV::saveUserInt(QLatin1String(kCurrentBookKey), book.bookid);
    EventBus::eventBus().sendEvent(QStringLiteral("book.switch"));
    if (showToast)
        toast(S::book_switch_done());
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
    // The id is unchanged, so nothing needs saving, and no event is sent: the caller must refresh
    // its own views.
    m_currentBook = book;
    return true;
}

bool BookManager::deleteBook(qint64 bookId)
{
    if (!isLogin())
        return false;
    if (bookId == getCurrentBookId())
        switch2Default();
    // The sync hook is called before the two events go out; keep this order, as listeners may
    // count on it.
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
    // Only the current choice is handled here; no hidden mark is written, and true also comes back
    // when the book was not current.
    return true;
}

} // namespace zv
