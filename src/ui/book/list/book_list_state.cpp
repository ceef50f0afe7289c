/*
 * Keeps the book list's data and tells its listeners when it changes. refresh() starts a load
 * through the presenter, and the lists come back through onGetList(), which replaces the books and
 * emits changed(). copyBook() adds to the same list after a server call, while switchTo() is
 * static, works on the app's shared current book and leaves this list alone.
 */
#include "ui/book/list/book_list_state.h"

#include "core/event_bus.h"
#include "core/kv.h"
#include "core/responsive.h"
#include "db/book_dao.h"
#include "model/category.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/api/book_api.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/category/manage_presenter.h"

#include <QDebug>
#include <QPointer>

namespace zv {

BookListState::BookListState(int visible, QObject* parent)
    : QObject(parent), m_visible(visible), m_presenter(this)
{
    // Anything stored other than 2 counts as 1, so a missing setting, 0 or 3 gives one column. The
    // setter applies the same rule before saving.
    m_savedColumns = KV::getUserInt(QString::fromLatin1(kColumnsKey), 1) == 2 ? 2 : 1;
}

void BookListState::setSavedColumns(int columns)
{
    m_savedColumns = columns == 2 ? 2 : 1;
    KV::saveUserInt(QString::fromLatin1(kColumnsKey), m_savedColumns);
    Q_EMIT changed();
}

int BookListState::columnsFor(const QSizeF& window, int bookCount, int savedColumns)
{
    // The book count is tested before the window: a single book on a landscape tablet gives 1
    // column, not 4. With five books on a phone, a saved 2 gives 2.
    if (bookCount < 2)
        return 1;
    if (Responsive::isTablet(window))
        return Responsive::isLandscape(window) ? 4 : 1;
    if (Responsive::isDesktop(window))
        return 1;
    return savedColumns == 2 ? 2 : 1;
}

QCoro::Task<void> BookListState::refresh(bool force)
{
    QCoro::Task<void> task = m_presenter.refresh(m_visible, force);
    co_await std::move(task);
}

void BookListState::onGetList(const QList<Book>& books, bool isFinal)
{
    m_books = BookListPresenterImpl::withLocalDefault(books, m_visible);
    // Set before changed() so that a listener reading isLoaded() already sees true, even when the
    // list is empty.
    m_loaded = true;
    Q_EMIT changed();
    if (isFinal)
        Q_EMIT finalListArrived();
}

bool BookListState::switchTo(const Book& book)
{
    if (!BookManager::instance().switchBook(book))
        return false;
    const qint64 id = BookManager::instance().getCurrentBookId();
    HomeState::instance().setHomeBudgetEnable(HomeState::enableBudgetEntry(id));
    // One due tree is enough to start the fetch. The book id goes in as a coroutine parameter,
    // which is copied into the coroutine's frame; a capture would live in the temporary lambda,
    // which is gone before the fetch ends.
    if (ManagePresenter::needRefresh(id, 0) || ManagePresenter::needRefresh(id, 1)) {
        // Not awaited: the list closes at once and the trees arrive meanwhile.
        // The home was drawn without them (a joined book's bills showed
        // their type for a category): it draws again once they are stored.
        startTask([](qint64 bookId) -> QCoro::Task<void> {
            const ManagePresenter presenter;
            QCoro::Task<ManagePresenter::Lists> task = presenter.refresh(bookId, -1);
            const ManagePresenter::Lists lists = co_await std::move(task);
            // The current book may have changed during the fetch, and the events below would then
            // redraw the home for a book these trees don't belong to.
            if (BookManager::instance().getCurrentBookId() != bookId)
                co_return;
            // An empty tree sends no event, so one of the two kinds can be announced without the
            // other.
            if (!lists.first.isEmpty())
                EventBus::eventBus().sendEvent(QStringLiteral("category.update"), Category::kTypeSpend);
            if (!lists.second.isEmpty())
                EventBus::eventBus().sendEvent(QStringLiteral("category.update"), Category::kTypeIncome);
        }(id));
    }
    return true;
}

QCoro::Task<std::optional<Book>> BookListState::copyBook(qint64 bookId)
{
    // This object can be destroyed while the call is awaited, so after the co_await its members
    // are reached through self and not through this. The user id is taken beforehand to compare
    // with the account signed in afterwards.
    QPointer<BookListState> self(this);
    const QString userId = AccountManager::instance().userId();
    QCoro::Task<APIResult> call = BookAPI().copy(userId, bookId);
    const APIResult result = co_await std::move(call);
    if (!result.isSuccess())
        co_return std::nullopt;
    const Book book = result.dataAs<Book>();
    // Stored for the user who asked, even when the page has gone meanwhile.
    if (!userId.isEmpty() && AccountManager::instance().userId() == userId) {
        // A failed write is logged and does not fail the copy: the book is still appended and
        // returned.
        if (const DbResult<bool> saved = BookDao().insertOrReplace(book); !saved)
            qWarning().noquote() << "BookListState: copied book not stored:" << saved.error();
    }
    if (self) {
        self->m_books.append(book);
        Q_EMIT self->changed();
    }
    co_return book;
}

} // namespace zv
