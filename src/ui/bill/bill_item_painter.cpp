/*
 * Measures, lays out and paints one bill row without a widget. The height function and the layout
 * function add up the same line heights and gaps, so a change to one needs the matching change in
 * the other. Layout turns a row and its rectangle into a rectangle for each part, leaving absent
 * parts empty, and paint calls it again on each run and draws only what has room. Text is measured
 * with the same sizes it is drawn in, otherwise it would be elided or overlap.
 */
#include "ui/bill/bill_item_painter.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace zv {

namespace {

constexpr int kTitleSize = 15;
constexpr int kMoneySize = 16;
constexpr int kSmallSize = 12;
constexpr int kFlagSize = 10;

QFont fontOf(int size, int weight = QFont::Normal)
{
    QFont f = FontConfigs::font(size);
    f.setWeight(QFont::Weight(weight));
    return f;
}

int textWidth(const QString& text, int size)
{
    return text.isEmpty() ? 0 : QFontMetrics(fontOf(size)).horizontalAdvance(text);
}

// Each sum is left gap, mark, right gap: 66 for the check box and 37 for the dot. The paint code
// repeats the left gaps 32 and 16 and the mark sizes 18 and 5, so change them together.
int leadingWidth(BillRowLeading leading)
{
    switch (leading) {
    case BillRowLeading::CheckBox:
        return 32 + 18 + 16;
    case BillRowLeading::TypeDot:
        return 16 + 5 + 16;
    case BillRowLeading::Space:
        return 16;
    }
    return 16;
}

// The frame adds 8 to the text, of which painting insets 4 on the left and 2 on the right; the 2
// left over keep the label from being elided.
int flagWidth(const QString& text)
{
    return text.isEmpty() ? 0 : textWidth(text, kFlagSize) + 8;
}

// Painting insets the badge text by 5 and 4, so the 10 added here leave one spare pixel.
int badgeWidth(const QString& text)
{
    return text.isEmpty() ? 0 : textWidth(text, kSmallSize) + 10;
}

// Used for both measuring and drawing, so the two agree. The trailing space separates the mark
// from a remark that follows it.
QString markText(const BillItemRow& row)
{
    if (!row.notSynced)
        return {};
    return row.remark ? S::bill_item_not_sync() + QLatin1Char(' ') : S::bill_item_not_sync();
}

/// Places the second-line items from `x` on the line at `y`; the remark part
/// ends at `end`. Returns where the items stop.
int placeSecondLine(const BillItemRow& row, BillItemGeometry& g, int x, int y, int end)
{
    const int h = BillItemPainter::kSecondLine;
    if (!row.date.isEmpty()) {
        const int w = textWidth(row.date, kSmallSize);
        g.date = QRect(x, y, w, h);
        x += w;
    }
    if (!row.flagLabel.isEmpty()) {
        const int w = flagWidth(row.flagLabel);
        g.flag = QRect(x, y + 1, w, h - 2);
        x += w + 2;
    }
    if (row.hasImage) {
        g.image = QRect(x, y + (h - BillItemPainter::kThumb) / 2, BillItemPainter::kThumb, BillItemPainter::kThumb);
        x += BillItemPainter::kThumb + 2;
    }
    if (row.memberIcon) {
        g.member = QRect(x, y + (h - BillItemPainter::kMemberIcon) / 2, BillItemPainter::kMemberIcon,
                         BillItemPainter::kMemberIcon);
        x += BillItemPainter::kMemberIcon + 2;
    }
    if (row.hasRemarkPart()) {
        g.remark = QRect(x, y, std::max(0, end - x), h);
        // The remark part claims everything up to the limit. If the fixed items have already
        // passed it, the remark gets width zero and the limit is still what is returned.
        x = end;
    }
    return x;
}

void drawElided(QPainter& p, const QRect& r, const QString& text, const QFont& font, const QColor& color,
                Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    // An empty rectangle means the part was not placed or has no room left, so callers can pass
    // one without checking.
    if (r.width() <= 0 || text.isEmpty())
        return;
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, int(align) | Qt::TextDontClip, QFontMetrics(font).elidedText(text, Qt::ElideRight, r.width()));
}

void drawMemberIcon(QPainter& p, const QRect& r)
{
    const QColor c = QColor::fromRgba(BillItemPainter::kMemberIconColor);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    // The shapes are given on a grid of 16 units and scaled to the icon's width: at 12 pixels a
    // unit is 0.75, and the larger head is 3.75 across.
    const double s = r.width() / 16.0;
    const QPointF o = r.topLeft();
    p.drawEllipse(QRectF(o.x() + 4 * s, o.y() + 2.5 * s, 5 * s, 5 * s));
    p.drawEllipse(QRectF(o.x() + 9.5 * s, o.y() + 3.5 * s, 4 * s, 4 * s));
    p.drawRoundedRect(QRectF(o.x() + 1.5 * s, o.y() + 8.5 * s, 10 * s, 5 * s), 2.5 * s, 2.5 * s);
    p.drawRoundedRect(QRectF(o.x() + 10 * s, o.y() + 8.5 * s, 5 * s, 5 * s), 2 * s, 2 * s);
    p.restore();
}

// Goes clockwise from the end of the top left corner, with each corner point as the control point
// of its curve. A zero radius makes start, control and end coincide, which leaves a square corner.
QPainterPath roundedPath(const QRectF& r, const CornerRadii& c)
{
    QPainterPath path;
    path.moveTo(r.left() + c.topLeft, r.top());
    path.lineTo(r.right() - c.topRight, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + c.topRight));
    path.lineTo(r.right(), r.bottom() - c.bottomRight);
    path.quadTo(r.bottomRight(), QPointF(r.right() - c.bottomRight, r.bottom()));
    path.lineTo(r.left() + c.bottomLeft, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - c.bottomLeft));
    path.lineTo(r.left(), r.top() + c.topLeft);
    path.quadTo(r.topLeft(), QPointF(r.left() + c.topLeft, r.top()));
    path.closeSubpath();
    return path;
}

} // namespace

int BillItemPainter::height(const BillItemRow& row)
{
    int h = kPadTop + kTitleLine + kPadBottom;
    switch (row.layout) {
    case BillRowLayout::OneLine:
        break;
    case BillRowLayout::CaptionColumn:
        // No extra gap here, since this layout puts the caption directly below the title line.
        h += kSecondLine;
        break;
    case BillRowLayout::SecondLine:
    case BillRowLayout::Full:
        // The 2 is the gap between the title line and the second line, which layout adds when it
        // computes y1.
        h += kSecondLine + 2;
        break;
    }
    if (!row.bookBadge.isEmpty())
        h += kBadgeLine + 2;
    return h;
}

BillItemGeometry BillItemPainter::layout(const BillItemRow& row, const QRect& rect)
{
    BillItemGeometry g;
    // There is no padding on the left because the leading part brings its own.
    const QRect inner = rect.adjusted(0, kPadTop, -kPadRight, -kPadBottom);
    const int lead = leadingWidth(row.leading);
    g.leading = QRect(inner.left(), inner.top(), lead, kTitleLine);
    const int left = inner.left() + lead;
    // QRect::right() is the last pixel inside, so one is added to get the edge: left 0 and width
    // 100 give 99, and the edge is 100.
    const int right = inner.right() + 1;
    // The amount may take all the space after the leading part but no more. The extra pixel guards
    // against eliding through rounding.
    const int moneyW = std::min(textWidth(row.money, kMoneySize) + 1, std::max(0, right - left));
    const int titleNatural = textWidth(row.title, kTitleSize) + 1;
    const int y0 = inner.top();
    const int y1 = y0 + kTitleLine + 2;

    switch (row.layout) {
    case BillRowLayout::OneLine:
        g.money = QRect(right - moneyW, y0, moneyW, kTitleLine);
        // The title gets what the amount leaves, less a gap of 8. With left 37, right 360 and an
        // amount 60 wide, the amount starts at 300 and the title is 255 wide; an amount that fills
        // the line leaves zero.
        g.title = QRect(left, y0, std::max(0, g.money.left() - 8 - left), kTitleLine);
        break;
    case BillRowLayout::CaptionColumn: {
        // The title keeps its natural width up to half the space. From 16 to 316 a title of 90
        // stays 90 and the column starts at 114, while one of 200 is cut to 150 and the column
        // starts at 174.
        const int titleW = std::min(titleNatural, std::max(0, (right - left) / 2));
        g.title = QRect(left, y0, titleW, kTitleLine);
        const int colLeft = left + titleW + 8;
        g.money = QRect(std::max(colLeft, right - moneyW), y0, std::min(moneyW, std::max(0, right - colLeft)),
                        kTitleLine);
        g.caption = QRect(colLeft, y0 + kTitleLine, std::max(0, right - colLeft), kSecondLine);
        if (!row.bookBadge.isEmpty())
            g.badge = QRect(left, y0 + kTitleLine + 2, badgeWidth(row.bookBadge), kBadgeLine - 2);
        break;
    }
    case BillRowLayout::SecondLine: {
        // The amount is centred on the full inner height, badge line included, not on the title
        // line.
        const int moneyTop = inner.top() + (inner.height() - kTitleLine) / 2;
        g.money = QRect(right - moneyW, moneyTop, moneyW, kTitleLine);
        const int colRight = g.money.left() - 8;
        g.title = QRect(left, y0, std::max(0, colRight - left), kTitleLine);
        // The column edge limits only the remark; date, flag, thumbnail and member icon keep their
        // full widths.
        const int end = placeSecondLine(row, g, left, y1, colRight);
        g.secondLine = QRect(left, y1, std::max(0, end - left), kSecondLine);
        if (!row.bookBadge.isEmpty())
            g.badge = QRect(left, y1 + kSecondLine + 2, badgeWidth(row.bookBadge), kBadgeLine - 2);
        break;
    }
    case BillRowLayout::Full: {
        g.money = QRect(right - moneyW, y0, moneyW, kTitleLine);
        g.title = QRect(left, y0, std::max(0, g.money.left() - 8 - left), kTitleLine);
        // The fixed items first, to learn what is left for remark and caption.
        BillItemGeometry probe;
        // The copy drops the mark and the remark for a trial run into a throwaway geometry, of
        // which only the end position is used.
        BillItemRow fixed = row;
        fixed.notSynced = false;
        fixed.remark.reset();
        const int itemsEnd = placeSecondLine(fixed, probe, left, y1, right);
        const int rest = std::max(0, right - itemsEnd);
        int remarkEnd = itemsEnd;
        if (!row.hasRemarkPart()) {
            g.caption = QRect(itemsEnd, y1, rest, kSecondLine);
        } else if (row.captionTakesRest) {
            // Half each, but a remark shorter than its half leaves the rest
            // to the caption ("Hotel" beside a long account text).
            const int remarkNatural =
                textWidth(markText(row) + row.remark.value_or(QString()), kSmallSize) + 1 + kCaptionGap;
            // With 200 left, a remark needing 60 ends after 60 and the caption gets 140; one
            // needing 150 is held to 100, and so is the caption.
            remarkEnd = itemsEnd + std::min(rest / 2, remarkNatural);
            g.caption = QRect(remarkEnd, y1, right - remarkEnd, kSecondLine);
        } else {
            // Here the caption is served first, at its natural width, and the remark gets what
            // remains before the gap. A caption that fills the whole rest leaves the remark no
            // width, because its end never falls below the fixed items.
            const int captionW = std::min(textWidth(row.caption, kSmallSize) + 1, rest);
            remarkEnd = std::max(itemsEnd, right - captionW - kCaptionGap);
            g.caption = QRect(right - captionW, y1, captionW, kSecondLine);
        }
        // The real placement, possible only now that the remark's end is known; the fixed items
        // land where the trial run put them.
        placeSecondLine(row, g, left, y1, remarkEnd);
        g.secondLine = QRect(left, y1, std::max(0, remarkEnd - left), kSecondLine);
        if (!row.bookBadge.isEmpty())
            g.badge = QRect(left, y1 + kSecondLine + 2, badgeWidth(row.bookBadge), kBadgeLine - 2);
        break;
    }
    }
    return g;
}

void BillItemPainter::paint(QPainter& p, const QRect& rect, const BillItemRow& row, bool pressed,
                            const QImage* image)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor small = theme.bodySmall.color;
    // Paired with the restore at the end, so pens, brushes, fonts and hints set here do not reach
    // the caller's next row.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Background, with the row's corners.
    p.fillPath(roundedPath(QRectF(rect), row.border.value_or(CornerRadii{})),
               pressed ? theme.cardColor.darker(106) : theme.cardColor);
    if (row.withDivider)
        paintDivider(p, rect, false);

    const BillItemGeometry g = layout(row, rect);

    // Leading part.
    if (row.leading == BillRowLeading::TypeDot) {
        p.setPen(Qt::NoPen);
        // The dot is coloured by the bill's own type, while the amount below uses the row's money
        // type, so the two colours can differ.
        p.setBrush(getBillColor(row.bill.type, theme.isDark()));
        p.drawEllipse(QRectF(g.leading.left() + 16, g.leading.center().y() - 2, 5, 5));
    } else if (row.leading == BillRowLeading::CheckBox) {
        const QRectF box(g.leading.left() + 32, g.leading.center().y() - 8, 18, 18);
        p.setPen(QPen(row.checked ? theme.scheme.secondary : theme.hintColor, 1.5));
        p.setBrush(row.checked ? QBrush(theme.scheme.secondary) : QBrush(Qt::transparent));
        // The inset of 1 keeps the outline, which reaches 0.75 beyond the path, within the 18
        // pixel box.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 3, 3);
        if (row.checked) {
            p.setPen(QPen(theme.scheme.onSecondary, 2));
            p.setBrush(Qt::NoBrush);
            const QPointF o = box.topLeft();
            const QPointF pts[3] = {o + QPointF(4.5, 9), o + QPointF(8, 12.5), o + QPointF(13.5, 6)};
            p.drawPolyline(pts, 3);
        }
    }

    // Title.
    const QFont titleFont = fontOf(kTitleSize);
    const QColor titleColor = row.titleStyle == BillTitleStyle::Muted ? small : theme.bodyMedium.color;
    drawElided(p, g.title, row.title, titleFont, titleColor);
    if (row.titleStyle == BillTitleStyle::StruckThrough && g.title.width() > 0) {
        // The line covers only the visible text: a title 50 wide in a rectangle of 200 gets a line
        // of 50, and one of 260 gets a line of 200.
        const int w = std::min(g.title.width(), QFontMetrics(titleFont).horizontalAdvance(row.title));
        p.setPen(QPen(Qt::black, 1.5));
        const double y = g.title.center().y() + 1;
        p.drawLine(QPointF(g.title.left(), y), QPointF(g.title.left() + w, y));
    }

    // Money and caption.
    drawElided(p, g.money, row.money, fontOf(kMoneySize), getBillColor(row.moneyType, theme.isDark()),
               Qt::AlignRight | Qt::AlignVCenter);
    drawElided(p, g.caption, row.caption, fontOf(kSmallSize), small, Qt::AlignRight | Qt::AlignVCenter);

    // Second line.
    drawElided(p, g.date, row.date, fontOf(kSmallSize), small);
    if (!g.flag.isEmpty()) {
        p.setPen(QPen(theme.hintColor, 0.8));
        p.setBrush(Qt::NoBrush);
        // Half a pixel of inset centres the thin outline on the pixels of the edge and keeps it
        // inside the rectangle.
        p.drawRoundedRect(QRectF(g.flag).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        drawElided(p, g.flag.adjusted(4, 0, -2, 0), row.flagLabel, fontOf(kFlagSize), theme.hintColor);
    }
    if (!g.image.isEmpty()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(g.image), 2, 2);
        if (image && !image->isNull()) {
            // A nested save, because the rounded clip would otherwise cut off everything drawn
            // after the thumbnail.
            p.save();
            p.setClipPath(clip);
            p.drawImage(QRectF(g.image), *image);
            p.restore();
        } else {
            p.fillPath(clip, theme.hintColor.lighter(150));
        }
    }
    if (!g.member.isEmpty())
        drawMemberIcon(p, g.member);
    if (!g.remark.isEmpty()) {
        const QFont f = fontOf(kSmallSize);
        const QFontMetrics fm(f);
        const QString mark = markText(row);
        // A pixel more than the advance, or rounding elides the mark itself.
        const int markW = mark.isEmpty() ? 0 : std::min(fm.horizontalAdvance(mark) + 1, g.remark.width());
        drawElided(p, QRect(g.remark.left(), g.remark.top(), markW, g.remark.height()), mark, f,
                   theme.scheme.error);
        // The mark is served first and the remark starts right after it. A mark that fills the
        // whole part leaves width zero, and the remark is then not drawn.
        drawElided(p, g.remark.adjusted(markW, 0, 0, 0), row.remark.value_or(QString()), f, small);
    }

    // Book badge.
    if (!g.badge.isEmpty()) {
        QColor border = theme.hintColor;
        border.setAlphaF(0.2);
        p.setPen(QPen(border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(g.badge).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        drawElided(p, g.badge.adjusted(5, 0, -4, 0), row.bookBadge, fontOf(kSmallSize), theme.hintColor);
    }
    p.restore();
}

} // namespace zv
