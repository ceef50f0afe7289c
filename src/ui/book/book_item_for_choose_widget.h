#pragma once

#include "model/book.h"
#include "ui/kit/sheet/tap_card.h"

#include <QImage>
#include <functional>

namespace zv {

/// One book in the book chooser: the cover 54 by 36 with rounded corners
/// (light grey for a plain cover), the name over "Hidden" and/or the member
/// count, and at the end a radio mark (`single`) or a check box. In single
/// choice only a row that is not selected reacts to a tap; in multiple
/// choice every tap does. The tap calls `onChoose`.
class BookItemForChooseWidget final : public TapCard
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookItemForChooseWidget)

public:
    static constexpr int kCoverWidth = 54;
    static constexpr int kCoverHeight = 36;
    static constexpr int kHeight = 60;
    static constexpr QRgb kPlainColor = 0xFFE0E0E0;

    BookItemForChooseWidget(Book book, bool selected, bool single, std::function<void(const Book&)> onChoose,
                            QWidget* parent = nullptr);

    /// "Hidden", the member count after it (from two members), or both; empty for neither.
    static QString subtitleOf(const Book& book);

    const Book& book() const { return m_book; }
    bool isSelected() const { return m_selected; }
    bool isSingle() const { return m_single; }
    bool isCoverLoaded() const { return !m_image.isNull(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose();
    void loadCover();

    Book m_book;
    bool m_selected;
    bool m_single;
    std::function<void(const Book&)> m_onChoose;
    QImage m_image;
};

} // namespace zv
