/*
 * Lays book cards out in a grid whose height follows from its width. `setBooks` and `setShape`
 * supply the cards and the shape; `place` and `heightForWidth` share `cardWidth` and the same
 * rounding, so the reported height matches the placed rows. An event filter on each card turns
 * arrow keys into focus moves.
 */
#include "ui/book/list/book_grid_widget.h"

#include <QKeyEvent>
#include <cmath>

namespace zv {

BookGridWidget::BookGridWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BookGridWidget"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Old cards are hidden at once but deleted later, as this may be called from a handler of one of
// them. The new ones are placed before they are shown, so none appears at a wrong position.
void BookGridWidget::setBooks(const QList<Book>& books, const CardOptions& options)
{
    for (BookItemWidget* card : std::as_const(m_cards)) {
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (const Book& book : books) {
        auto* card = new BookItemWidget(book, options(book), this);
        card->installEventFilter(this);
        m_cards.append(card);
    }
    place();
    for (BookItemWidget* card : std::as_const(m_cards))
        card->show();
    updateGeometry();
}

// Columns are kept at 1 or more and the ratio above 0, because both are used as divisors.
void BookGridWidget::setShape(int columns, double ratio)
{
    if (columns == m_columns && ratio == m_ratio)
        return;
    m_columns = std::max(1, columns);
    m_ratio = ratio > 0 ? ratio : 1.0;
    place();
    updateGeometry();
}

// Takes off the two edges and the gaps between columns. A width of 360 with 2 columns gives (360 -
// 24 - 12) / 2 = 162.
int BookGridWidget::cardWidth(int width) const
{
    return std::max(1, (width - 2 * kSpacing - (m_columns - 1) * kSpacing) / m_columns);
}

int BookGridWidget::heightForWidth(int width) const
{
    // Rounds up to whole rows: 3 cards in 2 columns make (3 + 1) / 2 = 2 rows. At width 360 and
    // ratio 4 a card is 41 high, so the grid needs 24 + 82 + 12 = 118.
    const int rows = int((m_cards.size() + m_columns - 1) / m_columns);
    if (rows == 0)
        return 0;
    const int cardHeight = int(std::lround(cardWidth(width) / m_ratio));
    return 2 * kSpacing + rows * cardHeight + (rows - 1) * kSpacing;
}

QSize BookGridWidget::sizeHint() const
{
    const int w = width() > 0 ? width() : 360;
    return QSize(w, heightForWidth(w));
}

void BookGridWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void BookGridWidget::place()
{
    const int w = cardWidth(width());
    const int h = int(std::lround(w / m_ratio));
    for (int i = 0; i < m_cards.size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        m_cards[i]->setGeometry(kSpacing + column * (w + kSpacing), kSpacing + row * (h + kSpacing), w, h);
    }
}

// Left and Right step through the list, so Right at a row's end goes to the next row's first card.
// A target outside the list is not consumed: with 5 cards in 2 columns, Down from index 3 would be
// 5 and goes on to the card.
bool BookGridWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int index = int(m_cards.indexOf(static_cast<BookItemWidget*>(watched)));
        if (index >= 0) {
            int to = -1;
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Left:
                to = index - 1;
                break;
            case Qt::Key_Right:
                to = index + 1;
                break;
            case Qt::Key_Up:
                to = index - m_columns;
                break;
            case Qt::Key_Down:
                to = index + m_columns;
                break;
            default:
                break;
            }
            if (to >= 0 && to < m_cards.size()) {
                m_cards[to]->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
