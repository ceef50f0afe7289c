#pragma once

#include <QStyledItemDelegate>

namespace zv {

/// Paints one card row of `CardListModel`: a card with corners of 12 in the
/// card colour, 12 from both sides, 12 above the first row and 6 above the
/// others, 6 below; in it the bank (small title), the type, holder and
/// remark line (small body text), 8 of space and the number at 20. Long
/// texts wrap; nothing is cut. The last row carries the list's footer
/// space under its card.
class CardItemDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CardItemDelegate)

public:
    static constexpr int kSideMargin = 12;
    static constexpr int kFirstTopMargin = 12;
    static constexpr int kTopMargin = 6;
    static constexpr int kBottomMargin = 6;
    static constexpr int kPadding = 16;
    static constexpr int kNumberGap = 8;
    static constexpr int kNumberSize = 20;
    static constexpr int kCorner = 12;

    explicit CardItemDelegate(QObject* parent = nullptr);

    /// Space under the last row's card.
    void setFooterHeight(int height) { m_footer = height; }
    int footerHeight() const { return m_footer; }

    /// The card's own rectangle inside a row's rectangle.
    QRect cardRect(const QRect& rowRect, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    struct Lines;
    Lines layout(const QStyleOptionViewItem& option, const QModelIndex& index, int width) const;

    int m_footer = 0;
};

} // namespace zv
