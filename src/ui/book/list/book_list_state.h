#pragma once

#include "model/book.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/book_list_view.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSizeF>

namespace zv {

/// What the book list page shows and does, apart from its widgets: the
/// books of one visibility through its own `BookListPresenterImpl`, the
/// loaded flag (false until the first list), the column rule, switching the
/// current book and copying a book.
class BookListState final : public QObject, public BookListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookListState)

public:
    /// The per-user setting of the phone layout's columns (1 or 2).
    static constexpr const char* kColumnsKey = "book_list_cols";

    explicit BookListState(int visible, QObject* parent = nullptr);

    int visible() const { return m_visible; }
    bool isLoaded() const { return m_loaded; }
    const QList<Book>& books() const { return m_books; }
    /// The stored column choice of the phone layout (1 unless 2 was chosen).
    int savedColumns() const { return m_savedColumns; }
    /// Stores the phone layout's column choice and tells the page.
    void setSavedColumns(int columns);

    /// Columns of the grid: 1 for fewer than 2 books; else on a tablet width
    /// 4 in landscape and 1 in portrait, on a desktop width 1, on a phone
    /// the saved choice.
    static int columnsFor(const QSizeF& window, int bookCount, int savedColumns);

    /// The presenter's refresh of this visibility.
    QCoro::Task<void> refresh(bool force);
    void onGetList(const QList<Book>& books, bool isFinal) override;

    /// Makes the book current (with its toast), sets the home budget switch
    /// from the book's stored value and, when either category tree of the
    /// book is due, starts fetching both. False when nothing switched
    /// (signed out, or already current).
    static bool switchTo(const Book& book);

    /// `book/copy` of the book; on success the new book is stored and
    /// appended to the shown list. The new book, or none on failure.
    QCoro::Task<std::optional<Book>> copyBook(qint64 bookId);

Q_SIGNALS:
    void changed();
    /// A list came that no server load follows.
    void finalListArrived();

private:
    int m_visible;
    bool m_loaded = false;
    int m_savedColumns = 1;
    QList<Book> m_books;
    BookListPresenterImpl m_presenter;
};

} // namespace zv
