#pragma once

#include "model/book.h"
#include "ui/book/book_list_view.h"

#include <QList>
#include <QWidget>
#include <memory>

class QLabel;

namespace zv {

class BookGridWidget;
class BookListPresenterImpl;
class FilterDatePeriodButton;
class StatFilterCard;
class StatFilterPanelState;

/// The ledger section of the statistics filter panel: all the user's
/// ledgers, shown and hidden, as cards to tick in one or two columns under a
/// header that collapses the grid. At least one ledger stays ticked. In the
/// side panel, once the ticks changed, the header's Confirm chip hands them
/// to the page with one reload. Takes no space while no ledger is known.
///
/// The ledgers are read after the first frame (the local table, then the
/// server when that list is empty or stale); reports arriving after the
/// section is gone are dropped by the presenter it owns.
class StatFilterBookList final : public QWidget, public BookListView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatFilterBookList)

public:
    explicit StatFilterBookList(StatFilterPanelState& state, QWidget* parent = nullptr);
    ~StatFilterBookList() override;

    void onGetList(const QList<Book>& books, bool isFinal) override;

    const QList<Book>& bookList() const { return m_books; }
    bool isExpanded() const { return m_expanded; }
    BookGridWidget* grid() const { return m_grid; }
    /// None unless shown.
    FilterDatePeriodButton* confirmChip() const { return m_confirm; }
    /// The header's tap.
    void toggleBookList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void updateHeader();
    void updateShape();

    StatFilterPanelState& m_state;
    std::unique_ptr<BookListPresenterImpl> m_presenter;
    QList<Book> m_books;
    bool m_expanded = true;
    StatFilterCard* m_header = nullptr;
    QLabel* m_arrow = nullptr;
    FilterDatePeriodButton* m_confirm = nullptr;
    StatFilterCard* m_gridCard = nullptr;
    BookGridWidget* m_grid = nullptr;
};

} // namespace zv
