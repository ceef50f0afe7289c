/*
 * Draws the share card's small pictures as vector shapes, chosen by asset path; the paths serve
 * only as keys and no image file is read. `paint` looks the path up in one table, maps a 24 by 24
 * grid onto the wanted box and runs the drawing found there. `pixmap` does the same into a fresh
 * transparent image. Most drawings put white shapes on a coloured disc and reuse the disc's colour
 * for details that should look cut out.
 */
#include "ui/share/share_card_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace zv {

namespace {

// Every drawing works on a 24 by 24 grid; `paint` scales it to the box.
using Drawing = std::function<void(QPainter&)>;

// The circle has radius 11 around (12, 12), leaving one unit free at each edge. It changes the
// painter's pen and brush, so each drawing sets its own afterwards.
void disc(QPainter& p, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(1, 1, 22, 22));
}

// The width is in grid units and scales with the picture: 2.4 becomes 4.8 px in a box of 48.
QPen whitePen(double width)
{
    QPen pen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    return pen;
}

// The two directions mirror each other about y = 12: tip 6 and wings 11 pointing up, tip 18 and
// wings 13 pointing down.
void arrow(QPainter& p, bool up)
{
    p.setPen(whitePen(2.4));
    p.setBrush(Qt::NoBrush);
    const double tip = up ? 6 : 18;
    const double tail = up ? 18 : 6;
    const double wing = up ? 11 : 13;
    p.drawLine(QPointF(12, tail), QPointF(12, tip));
    p.drawPolyline(QPolygonF{QPointF(7, wing), QPointF(12, tip), QPointF(17, wing)});
}

void drawSpend(QPainter& p)
{
    disc(p, QColor(0xF0, 0x5A, 0x4A));
    arrow(p, false);
}

void drawIncome(QPainter& p)
{
    disc(p, QColor(0x3C, 0xB3, 0x71));
    arrow(p, true);
}

void drawCrown(QPainter& p)
{
    disc(p, QColor(0xF5, 0xA6, 0x23));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF{QPointF(5.5, 16), QPointF(6, 8.5), QPointF(9.5, 12), QPointF(12, 6.5),
                            QPointF(14.5, 12), QPointF(18, 8.5), QPointF(18.5, 16)});
    p.drawRoundedRect(QRectF(5.5, 16.8, 13, 2), 0.8, 0.8);
}

void drawLeaf(QPainter& p)
{
    disc(p, QColor(0x4F, 0xB0, 0xC6));
    // Two curves join the stem end (6.5, 17.5) and the tip (18, 6), one along each side. The vein
    // below takes the disc's colour, so it looks cut out.
    QPainterPath leaf;
    leaf.moveTo(6.5, 17.5);
    leaf.cubicTo(6, 10, 11, 6, 18, 6);
    leaf.cubicTo(18, 13, 14, 18, 6.5, 17.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(leaf);
    p.setPen(QPen(QColor(0x4F, 0xB0, 0xC6), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7.5, 16.5), QPointF(15, 9));
}

void drawBars(QPainter& p, bool tall)
{
    disc(p, tall ? QColor(0xE8, 0x6A, 0x92) : QColor(0x8E, 0x7C, 0xC3));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The bars share the baseline y = 17.5, and each height is subtracted to find the top: a
    // height of 7 starts at 10.5. Being 3 wide and 4 apart, they span 6.5 to 17.5, centred on the
    // disc.
    const QList<double> heights = tall ? QList<double>{4, 7, 11} : QList<double>{11, 7, 4};
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(6.5 + i * 4, 17.5 - heights.at(i), 3, heights.at(i)), 0.8, 0.8);
}

void drawReceipt(QPainter& p)
{
    disc(p, QColor(0x3D, 0x7E, 0xDB));
    QPainterPath sheet;
    sheet.moveTo(7.5, 5.5);
    sheet.lineTo(16.5, 5.5);
    // From here the lower edge runs back to the left in steps of 1.5, alternating between 18.5 and
    // 17.5 to give the torn edge.
    sheet.lineTo(16.5, 18.5);
    sheet.lineTo(15, 17.5);
    sheet.lineTo(13.5, 18.5);
    sheet.lineTo(12, 17.5);
    sheet.lineTo(10.5, 18.5);
    sheet.lineTo(9, 17.5);
    sheet.lineTo(7.5, 18.5);
    sheet.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.setPen(QPen(QColor(0x3D, 0x7E, 0xDB), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (double y : {9.0, 12.0, 15.0})
        p.drawLine(QPointF(9.5, y), QPointF(14.5, y));
}

void drawCalendar(QPainter& p)
{
    disc(p, QColor(0x26, 0xA6, 0x9A));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(6, 7, 12, 11), 1.5, 1.5);
    p.setBrush(QColor(0x26, 0xA6, 0x9A));
    p.drawRect(QRectF(6, 10, 12, 0.9));
    // The cells start at x = 8, 11 and 14 and at y = 12 and 15, each 2 wide with a gap of 1, so
    // they stay inside the white sheet, which ends at 18.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c)
            p.drawRect(QRectF(8 + c * 3, 12 + r * 3, 2, 2));
    }
    p.setPen(whitePen(1.6));
    // The rings begin above the sheet's top at y = 7; their lower part merges with its white.
    p.drawLine(QPointF(9, 5.5), QPointF(9, 8));
    p.drawLine(QPointF(15, 5.5), QPointF(15, 8));
}

void drawRich(QPainter& p)
{
    disc(p, QColor(0xF2, 0xB7, 0x05));
    // The outline has the disc's colour, so it parts the white coins, which otherwise touch: their
    // tops lie at 15, 11.8 and 8.6. The round coin is drawn last and covers part of the top one.
    p.setPen(QPen(QColor(0xF2, 0xB7, 0x05), 1));
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(6.5, 15 - i * 3.2, 11, 3.2), 1.4, 1.4);
    p.drawEllipse(QRectF(13, 5, 5.5, 5.5));
}

void drawPoor(QPainter& p)
{
    disc(p, QColor(0x78, 0x90, 0x9C));
    QPainterPath cloud;
    cloud.addEllipse(QRectF(5.5, 8.5, 7, 6));
    cloud.addEllipse(QRectF(9, 6.5, 8, 7.5));
    cloud.addRoundedRect(QRectF(5.5, 11, 13, 3.5), 1.7, 1.7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // `simplified` merges the three overlapping shapes into one outline. With the path's default
    // odd-even fill, areas covered twice would otherwise stay holes.
    p.drawPath(cloud.simplified());
    p.setPen(whitePen(1.4));
    for (double x : {8.5, 12.0, 15.5})
        p.drawLine(QPointF(x, 16.5), QPointF(x - 1, 18.5));
}

void drawBalance(QPainter& p)
{
    disc(p, QColor(0x5C, 0x6B, 0xC0));
    p.setPen(whitePen(1.6));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(12, 6), QPointF(12, 17.5));
    p.drawLine(QPointF(6.5, 8.5), QPointF(17.5, 8.5));
    p.drawLine(QPointF(9, 18), QPointF(15, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock.
    // Starting at 180 and spanning 180 gives the lower half, a bowl with its flat edge at y = 12.
    p.drawPie(QRectF(4.5, 9.5, 5, 5), 180 * 16, 180 * 16);
    p.drawPie(QRectF(14.5, 9.5, 5, 5), 180 * 16, 180 * 16);
}

const QHash<QString, Drawing>& drawings()
{
    // Built once, on first use. `knows` and `paint` both read this table, so a picture added here
    // is known to both.
    static const QHash<QString, Drawing> all{
        {QStringLiteral("assets/share/year_card_spend.png"), drawSpend},
        {QStringLiteral("assets/share/year_card_income.png"), drawIncome},
        {QStringLiteral("assets/share/year_card_max_category3.png"), drawCrown},
        {QStringLiteral("assets/share/year_card_min_category2.png"), drawLeaf},
        {QStringLiteral("assets/share/year_card_max_spend.png"), [](QPainter& p) { drawBars(p, true); }},
        {QStringLiteral("assets/share/year_card_min_spend.png"), [](QPainter& p) { drawBars(p, false); }},
        {QStringLiteral("assets/share/year_card_count.png"), drawReceipt},
        {QStringLiteral("assets/share/year_card_record2.png"), drawCalendar},
        {QStringLiteral("assets/share/year_card_type_rich.png"), drawRich},
        {QStringLiteral("assets/share/year_card_type_poor.png"), drawPoor},
        {QStringLiteral("assets/share/year_card_type_zero.png"), drawBalance},
    };
    return all;
}

} // namespace

bool ShareCardPictures::knows(const QString& assetPath)
{
    return drawings().contains(assetPath);
}

bool ShareCardPictures::paint(QPainter& painter, const QString& assetPath, const QRectF& box)
{
    const auto found = drawings().constFind(assetPath);
    // An unknown path returns before the painter is touched.
    if (found == drawings().constEnd())
        return false;
    // The drawings change pen, brush and transform freely; the matching `restore` gives the caller
    // its painter back as it was.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving before scaling keeps the offset in the caller's units: for a box of 48 by 48 at (10,
    // 10), the grid's centre 12 lands on 10 + 12 * 2 = 34. A box that is not square stretches the
    // picture.
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    (*found)(painter);
    painter.restore();
    return true;
}

QPixmap ShareCardPictures::pixmap(const QString& assetPath, int size, qreal dpr)
{
    if (!knows(assetPath) || size <= 0)
        return {};
    // The image is sized in device pixels but painted in logical ones: size 24 at a ratio of 2
    // gives 48 by 48 pixels, while the box below stays 24 wide.
    QPixmap out(QSize(size, size) * dpr);
    out.setDevicePixelRatio(dpr);
    // A new pixmap's content is undefined, so it must be cleared before the disc is drawn, or the
    // corners would show it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paint(painter, assetPath, QRectF(0, 0, size, size));
    return out;
}

} // namespace zv
