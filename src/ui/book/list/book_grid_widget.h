#pragma once

#include "model/book.h"
#include "ui/book/list/book_item_widget.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace zv {

/// The cards of a book grid, laid out in a given number of columns with a
/// given card ratio (width to height), 12 apart and 12 from the edges. Its
/// height follows from its width. The arrow keys move the focus from card
/// to card (Up and Down by a row).
class BookGridWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookGridWidget)

public:
    static constexpr int kSpacing = 12;

    using CardOptions = std::function<BookItemWidget::Options(const Book& book)>;

    explicit BookGridWidget(QWidget* parent = nullptr);

    /// Replaces the cards.
    void setBooks(const QList<Book>& books, const CardOptions& options);
    void setShape(int columns, double ratio);
    int columns() const { return m_columns; }
    double ratio() const { return m_ratio; }
    const QList<BookItemWidget*>& cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int cardWidth(int width) const;
    void place();

    QList<BookItemWidget*> m_cards;
    int m_columns = 1;
    double m_ratio = 4.0;
};

} // namespace zv
