/*
 * Shows the ledgers as cards to tick under a header that folds them away. The presenter delivers
 * the ledgers to `onGetList`, which stores them and rebuilds the grid. A card's tap goes to the
 * panel state, and the book filter's change signal starts the rebuild that shows the new ticks.
 * Folding needs no new cards and goes through `updateHeader` alone; a rebuild with ledgers ends
 * there too, so the arrow, corners, chip and grid stay in step with `m_expanded`.
 */
#include "ui/statistics/filter/stat_filter_book_list.h"

#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/list/book_grid_widget.h"
#include "ui/book/list/book_item_widget.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/statistics/filter/stat_filter_card.h"
#include "ui/statistics/filter/stat_filter_panel_state.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace zv {

StatFilterBookList::StatFilterBookList(StatFilterPanelState& state, QWidget* parent)
    : QWidget(parent), m_state(state), m_presenter(std::make_unique<BookListPresenterImpl>(this))
{
    setObjectName(QStringLiteral("stat_filter_book_list"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new StatFilterCard(true, false, this);
    m_header->setObjectName(QStringLiteral("stat_filter_book_header"));
    m_header->setFocusPolicy(Qt::StrongFocus);
    m_header->setCursor(Qt::PointingHandCursor);
    // `StatFilterCard` handles no input itself, so the header's clicks and keys are caught in
    // `eventFilter`.
    m_header->installEventFilter(this);
    auto* row = new QHBoxLayout(m_header);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    auto* title = new QLabel(S::title_choose_book(), m_header);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    title->setFont(bold);
    row->addWidget(title, 1);
    m_confirm = new FilterDatePeriodButton([this] { m_state.confirmBooks(); }, S::common_confirm(), true,
                                           std::nullopt, m_header);
    m_confirm->setObjectName(QStringLiteral("stat_book_confirm"));
    row->addWidget(m_confirm);
    m_arrow = new QLabel(m_header);
    row->addWidget(m_arrow);
    column->addWidget(m_header);

    m_gridCard = new StatFilterCard(false, true, this);
    auto* gridColumn = new QVBoxLayout(m_gridCard);
    gridColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new BookGridWidget(m_gridCard);
    m_grid->setObjectName(QStringLiteral("stat_filter_book_grid"));
    gridColumn->addWidget(m_grid);
    column->addWidget(m_gridCard);

    connect(&m_state, &StatFilterPanelState::booksChangedFlag, this, &StatFilterBookList::updateHeader);
    connect(&m_state.books(), &BookFilter::changed, this, &StatFilterBookList::rebuild);
    rebuild();

    QPointer<StatFilterBookList> self(this);
    // The zero timer lets the constructor return to the event loop before the read starts. With
    // `this` as its context, the call is dropped if the section is destroyed first.
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->m_presenter->refresh(-1, false));
    });
}

// Defined here because the header only forward-declares `BookListPresenterImpl`, and `unique_ptr`
// needs the complete type to delete it.
StatFilterBookList::~StatFilterBookList() = default;

// Each report replaces the whole list, final or not, so a later one overwrites an earlier one.
void StatFilterBookList::onGetList(const QList<Book>& books, bool)
{
    m_books = BookListPresenterImpl::withLocalDefault(books, -1);
    rebuild();
}

void StatFilterBookList::toggleBookList()
{
    m_expanded = !m_expanded;
    updateHeader();
}

void StatFilterBookList::updateHeader()
{
    // The chip needs both conditions, so folding hides it even while changed ticks wait to be
    // confirmed.
    m_confirm->setVisible(m_expanded && m_state.canConfirmBooks());
    m_arrow->setText(m_expanded ? QStringLiteral("\u2304") : QStringLiteral("\u203A"));
    // Unfolded, the grid card carries on below the header, so the header's bottom corners are
    // rounded only when folded.
    m_header->setCorners(true, !m_expanded);
    m_gridCard->setVisible(m_expanded);
}

// A single ledger gets one column, otherwise there are two. The ratio has a floor of 3.0: a
// computed 2.2 becomes 3.0, while 3.4 stays.
void StatFilterBookList::updateShape()
{
    const int columns = m_books.size() == 1 ? 1 : 2;
    const QSizeF size = window() ? QSizeF(window()->size()) : QSizeF(width(), height());
    m_grid->setShape(columns, std::max(Book::getBookRatio(size, columns), 3.0));
}

void StatFilterBookList::rebuild()
{
    setVisible(!m_books.isEmpty());
    if (m_books.isEmpty())
        return;
    updateShape();
    // Keep the keyboard on the card that had it.
    std::optional<qint64> focused;
    for (BookItemWidget* card : m_grid->cards()) {
        if (card->hasFocus())
            focused = card->book().bookid;
    }
    const BookFilter& chosen = m_state.books();
    m_grid->setBooks(m_books, [this, &chosen](const Book& book) {
        BookItemWidget::Options options;
        // The tick is fixed when the card is made, so a changed choice shows after the next
        // rebuild.
        options.selected = chosen.contains(book.bookid);
        // Cards go with deleteLater, so rebuilding inside a card's tap is safe.
        options.onTap = [this](const Book& tapped) { m_state.toggleBook(tapped); };
        options.large = false;
        options.centerCheck = true;
        options.allowAnyTap = true;
        return options;
    });
    if (focused) {
        for (BookItemWidget* card : m_grid->cards()) {
            if (card->book().bookid == *focused)
                card->setFocus();
        }
    }
    updateHeader();
}

// A new size can change the ratio but not the ledgers, so the shape is set again without making
// new cards.
void StatFilterBookList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_books.isEmpty())
        updateShape();
}

bool StatFilterBookList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_header) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must fall inside the header, so a press dragged off it does not fold the
            // list.
            if (mouse->button() == Qt::LeftButton && m_header->rect().contains(mouse->position().toPoint())) {
                toggleBookList();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
                toggleBookList();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
