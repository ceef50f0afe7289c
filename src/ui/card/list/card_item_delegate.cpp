/*
 * Lays out and paints a list row as a rounded card with up to three wrapped texts. sizeHint and
 * paint both run layout, so the reserved height and the drawn text agree as long as both work with
 * the same width. The margins and the footer belong to the row, not the card: sizeHint adds them
 * and cardRect takes them off again.
 */
#include "ui/card/list/card_item_delegate.h"

#include "ui/card/list/card_list_model.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace zv {

namespace {

QFont cardStyledFont(const QFont& base, int size, int weight)
{
    QFont f = base;
    f.setPointSize(size);
    f.setWeight(QFont::Weight(weight));
    return f;
}

// Words wrap at spaces; only a word longer than the line breaks inside.
QTextOption cardTextOption()
{
    // Used for measuring in cardTextHeight and for drawing in paint. With different options the
    // text could wrap into more lines than its rectangle has room for.
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

int cardTextHeight(const QFont& font, const QString& text, int width)
{
    QTextLayout layout(text, font);
    layout.setTextOption(cardTextOption());
    const QFontMetrics metrics(font);
    int lines = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the next createLine call, because it decides how much text
        // this line takes and where the next one starts.
        line.setLineWidth(width);
        ++lines;
    }
    layout.endLayout();
    return std::max(1, lines) * metrics.lineSpacing();
}

bool isLastCardRow(const QModelIndex& index)
{
    return index.model() && index.row() == index.model()->rowCount(index.parent()) - 1;
}

} // namespace

// The result of one layout pass. Rectangles are relative to the card's top left corner, and a null
// rectangle marks a text that is empty and not drawn.
struct CardItemDelegate::Lines
{
    QFont bankFont;
    QFont subtitleFont;
    QFont numberFont;
    QString bank;
    QString subtitle;
    QString number;
    QRect bankRect;
    QRect subtitleRect;
    QRect numberRect;
    int height = 0;
};

CardItemDelegate::CardItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CardItemDelegate::Lines CardItemDelegate::layout(const QStyleOptionViewItem& option, const QModelIndex& index,
                                                 int width) const
{
    const ThemeData& t = ThemeHelper::currentTheme();
    Lines l;
    l.bankFont = cardStyledFont(option.font, t.titleSmall.size, t.titleSmall.weight);
    l.subtitleFont = cardStyledFont(option.font, t.bodySmall.size, t.bodySmall.weight);
    l.numberFont = cardStyledFont(option.font, kNumberSize, QFont::Medium);
    l.bank = index.data(CardListModel::BankRole).toString();
    l.subtitle = index.data(CardListModel::SubtitleRole).toString();
    l.number = index.data(CardListModel::NumberRole).toString();
    // A row 360 wide leaves 360 - 24 - 32 = 304 for text. The lower bound of 1 keeps the line
    // width positive in a very narrow view.
    const int textWidth = qMax(1, width - 2 * kSideMargin - 2 * kPadding);
    int y = kPadding;
    // Groups of digits and words wrap at spaces; a long unbroken text wraps
    // anywhere rather than being cut.
    const auto place = [&](QRect& rect, const QFont& font, const QString& text, int gapBefore) {
        // An empty text adds neither height nor gap, and its rectangle stays null for the tests
        // below and in paint.
        if (text.isEmpty())
            return;
        const int height = cardTextHeight(font, text, textWidth);
        y += gapBefore;
        rect = QRect(kPadding, y, textWidth, height);
        y += height;
    };
    // The order of these calls matters, as each one moves y on and the gaps depend on the
    // rectangles already placed. With text heights of 20, 16 and 26, the bank is at 16, the
    // subtitle at 16 + 20 + 4 = 40 and the number at 40 + 16 + 8 = 64, which makes the card 64 +
    // 26 + 16 = 106 high.
    place(l.bankRect, l.bankFont, l.bank, 0);
    place(l.subtitleRect, l.subtitleFont, l.subtitle, l.bankRect.isNull() ? 0 : 4);
    const bool above = !l.bankRect.isNull() || !l.subtitleRect.isNull();
    place(l.numberRect, l.numberFont, l.number, above ? kNumberGap : 0);
    l.height = y + kPadding;
    return l;
}

QRect CardItemDelegate::cardRect(const QRect& rowRect, const QModelIndex& index) const
{
    const int top = index.row() == 0 ? kFirstTopMargin : kTopMargin;
    const int footer = isLastCardRow(index) ? m_footer : 0;
    return QRect(rowRect.left() + kSideMargin, rowRect.top() + top, rowRect.width() - 2 * kSideMargin,
                 rowRect.height() - top - kBottomMargin - footer);
}

void CardItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ThemeData& t = ThemeHelper::currentTheme();
    const Lines l = layout(option, index, option.rect.width());
    const QRect card = cardRect(option.rect, index);
    // The view goes on to use this painter for other rows, so the pen, font and render hint are
    // restored at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(card), kCorner, kCorner);
    painter->fillPath(shape, t.cardColor);
    // The thick outline needs the view itself to have keyboard focus; a row that is merely
    // selected gets the thin one.
    const bool focused = (option.state & QStyle::State_HasFocus) && option.widget && option.widget->hasFocus();
    if (focused || (option.state & QStyle::State_Selected)) {
        QPen pen(t.scheme.secondary, focused ? 2 : 1);
        painter->setPen(pen);
        painter->drawPath(shape);
    }
    const QPoint origin = card.topLeft();
    const auto draw = [&](const QRect& rect, const QFont& font, const QColor& color, const QString& text) {
        if (rect.isNull())
            return;
        painter->setFont(font);
        painter->setPen(color);
        painter->drawText(QRectF(rect.translated(origin)), text, cardTextOption());
    };
    draw(l.bankRect, l.bankFont, t.titleSmall.color, l.bank);
    draw(l.subtitleRect, l.subtitleFont, t.bodySmall.color, l.subtitle);
    draw(l.numberRect, l.numberFont, t.bodyLarge.color, l.number);
    painter->restore();
}

QSize CardItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    int width = option.rect.width();
    // The viewport's width takes precedence over option.rect, because the wrapping, and with it
    // the height, depends on the width the row will really have.
    if (const auto* view = qobject_cast<const QAbstractItemView*>(option.widget))
        width = view->viewport()->width();
    // Gives the texts a plausible width to wrap at while neither source has one yet.
    if (width <= 0)
        width = 360;
    const Lines l = layout(option, index, width);
    // Has to mirror cardRect. For a single row with a 106 high card and a footer of 80, this gives
    // 12 + 106 + 6 + 80 = 204, and cardRect gets back to 204 - 12 - 6 - 80 = 106.
    const int top = index.row() == 0 ? kFirstTopMargin : kTopMargin;
    const int footer = isLastCardRow(index) ? m_footer : 0;
    return {width, top + l.height + kBottomMargin + footer};
}

} // namespace zv
