#pragma once

#include "model/book.h"

#include <QImage>
#include <QWidget>

#include <functional>

namespace zv {

/// A book's cover card: the cover picture (from the network image cache,
/// decoded at the card's width in device pixels and darkened with the
/// theme's image overlay) under the name in white, or a plain card in the
/// body text colour for a plain cover ("-", "--"); the member count from two
/// members on; a "more" control when `onMore` is set; a check mark when
/// selected (bottom-right, or centred on the right edge with `centerCheck`).
///
/// A tap (click, Enter or Space) on a hidden book toasts that it cannot be
/// selected, and on the current book does nothing, unless `allowAnyTap`;
/// otherwise it calls `onTap`. Also used by the statistics book filter and
/// the join page.
class BookItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookItemWidget)

public:
    struct Options
    {
        bool selected = false;
        std::function<void(const Book&)> onTap{};
        std::function<void(const Book&)> onMore{};
        /// Corner radius 12 instead of 8.
        bool large = false;
        bool centerCheck = false;
        /// Taps on hidden and current books also reach `onTap`.
        bool allowAnyTap = false;
    };

    static constexpr int kPadding = 16;
    static constexpr int kMoreSize = 24;
    static constexpr int kCheckSize = 22;
    /// The member count's line of a shared book, and its distance under the name.
    static constexpr int kMembersHeight = 16;
    static constexpr int kMembersGap = 6;

    BookItemWidget(Book book, Options options, QWidget* parent = nullptr);

    const Book& book() const { return m_book; }
    bool isSelected() const { return m_options.selected; }
    int cornerRadius() const { return m_options.large ? 12 : 8; }
    /// Whether the cover picture is there to be drawn (never for a plain cover).
    bool isCoverLoaded() const { return !m_image.isNull(); }
    /// The width the cover is decoded at: the card width × the pixel ratio.
    int decodeWidth() const;
    /// The rectangle of the "more" control; empty without `onMore`.
    QRect moreRect() const;
    QRect checkRect() const;
    /// The name as drawn at the card's size: one line, or two broken
    /// between words where a narrow card has the height, the last cut with
    /// "…" when it must be.
    QStringList nameLines() const;
    /// Where the member count of a shared book is drawn, under the name or beside it on a short
    /// card; null for a book of one, or where beside the name it would cut the name.
    QRect membersRect() const;
    /// What a tap on the card does.
    void tap();

Q_SIGNALS:
    void coverLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QFont nameFont() const;
    QStringList nameLinesFor(const QFont& font, int lineWidth) const;
    /// The room the name leaves at its right: the "more" control, or a check centred on the card.
    int nameRightMargin() const;
    /// The top of the name: the card's padding, or less on a card too short for the name and members.
    int nameTop() const;
    /// On a card too short for a line of its own, the member count follows the name.
    bool membersInline() const;
    bool membersFitBesideName() const;
    QFont membersFont() const;
    int membersWidth() const;
    void loadCover();
    QColor textColor() const;

    Book m_book;
    Options m_options;
    QImage m_image;
    int m_loadedWidth = 0;
};

} // namespace zv
