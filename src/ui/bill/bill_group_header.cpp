/*
 * Measures and paints the header above a group of bills: a title with either a total on the same
 * line or a hint below it. One layout function serves both painting and the rectangle queries, so
 * the areas reported match what is drawn. Callers give the painter a rectangle that includes the
 * top margin, and `height` tells how tall it must be.
 */
#include "ui/bill/bill_group_header.h"

#include "model/billlist/abs_bill_group.h"
#include "model/billlist/bill_group_debt.h"
#include "ui/kit/amount_fit.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zv {

namespace {

constexpr int kPadH = 16;
constexpr int kPadV = 8;
constexpr int kLine = 20;
constexpr int kHintLine = 18;
constexpr int kHintSize = 12;

QFont titleFont(const BillGroupHeader& h)
{
    QFont f = FontConfigs::font(h.titleSize.value_or(14));
    f.setWeight(QFont::Weight(h.titleWeight.value_or(600)));
    return f;
}

QRect card(const BillGroupHeader& h, const QRect& rect)
{
    // The margin is cut to whole pixels here and in `height` alike, so the card keeps its full
    // height: 10.5 counts as 10 in both.
    return rect.adjusted(0, int(h.topMargin), 0, 0);
}

constexpr int kGap = 8;

/// Where the title and the total go. The total is an amount and is never
/// cut: when both do not fit, its font shrinks first, then the title gives
/// up its room.
struct HeaderLayout
{
    QRect title;
    QRect total;
    QFont totalFont;
};

HeaderLayout layOut(const BillGroupHeader& header, const QRect& rect)
{
    HeaderLayout l;
    const QRect inner = card(header, rect).adjusted(kPadH, kPadV, -kPadH, -kPadV);
    const QFont f = titleFont(header);
    l.totalFont = f;
    // A hint replaces the total, so the title gets the full width and the total's rectangle stays
    // empty.
    if (header.hint) {
        l.title = QRect(inner.left(), inner.top(), inner.width(), kLine);
        return l;
    }
    // The extra pixel leaves room for rounding, so a title that fits is not elided.
    const int natural = QFontMetrics(f).horizontalAdvance(header.title) + 1;
    const QString total = header.total.value_or(QString());
    l.totalFont = AmountFit::fitted(f, total, inner.width() - natural - kGap);
    const int totalNeed = int(std::ceil(QFontMetricsF(l.totalFont).horizontalAdvance(total)));
    // The title gets what the fitted total leaves, but no more than its natural width. With 328
    // inside, a title of 100 and a total needing 250, the title shrinks to 70.
    const int titleWidth = std::clamp(inner.width() - kGap - totalNeed, 0, std::min(natural, inner.width()));
    l.title = QRect(inner.left(), inner.top(), titleWidth, kLine);
    // `QRect::right()` is the last pixel inside, hence the added 1. A title at 16 with width 100
    // ends at 115, so the total starts at 124.
    const int left = l.title.right() + 1 + kGap;
    l.total = QRect(left, inner.top(), std::max(0, inner.right() + 1 - left), kLine);
    return l;
}

} // namespace

BillGroupHeader BillGroupHeader::of(const AbsBillGroup& group, bool clickable, double topMargin)
{
    BillGroupHeader h;
    h.title = group.getTitle();
    // Debt groups get an empty total, so only their title is drawn.
    h.total = dynamic_cast<const BillGroupDebt*>(&group) ? QString() : group.getTotal();
    h.clickable = clickable;
    h.topMargin = topMargin;
    return h;
}

int BillGroupHeaderPainter::height(const BillGroupHeader& header)
{
    // With a margin of 10 this gives 46 plus 18 for a hint, so 64, or 46 without one.
    return int(header.topMargin) + 2 * kPadV + kLine + (header.hint ? kHintLine : 0);
}

QRect BillGroupHeaderPainter::titleRect(const BillGroupHeader& header, const QRect& rect)
{
    return layOut(header, rect).title;
}

QRect BillGroupHeaderPainter::totalRect(const BillGroupHeader& header, const QRect& rect)
{
    return layOut(header, rect).total;
}

void BillGroupHeaderPainter::paint(QPainter& p, const QRect& rect, const BillGroupHeader& header, bool pressed)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c(card(header, rect));
    QPainterPath path;
    path.addRoundedRect(c, 8, 8);
    // Uniting the rounded card with a plain rectangle over its lower half squares the bottom
    // corners, leaving only the top ones round.
    QPainterPath bottom;
    bottom.addRect(c.adjusted(0, c.height() / 2, 0, 0));
    p.fillPath(path.united(bottom), pressed ? theme.cardColor.darker(106) : theme.cardColor);

    const QFont f = titleFont(header);
    p.setFont(f);
    p.setPen(theme.bodyMedium.color);
    const HeaderLayout l = layOut(header, rect);
    const QRect t = l.title;
    // The text is shortened to the title's width first, because `TextDontClip` would let a longer
    // one run into the total.
    p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QFontMetrics(f).elidedText(header.title, Qt::ElideRight, t.width()));
    if (header.hint) {
        QFont hf = FontConfigs::font(kHintSize);
        p.setFont(hf);
        p.setPen(theme.hintColor);
        const QRect hr(t.left(), t.bottom() + 1, t.width(), kHintLine);
        p.drawText(hr, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QFontMetrics(hf).elidedText(*header.hint, Qt::ElideRight, hr.width()));
    } else {
        p.setFont(l.totalFont);
        p.setPen(theme.bodyMedium.color);
        p.drawText(l.total, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, header.total.value_or(QString()));
    }
    p.restore();
}

} // namespace zv
