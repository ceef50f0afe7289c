/*
 * Builds a bar of four equal buttons and reports each click to one callback with the item that was
 * clicked. The icons are painted in code by `barIcon` when the constructor runs, in the same
 * translucent white as the labels. The buttons have transparent backgrounds, so the colour behind
 * them comes from the bar's own `paintEvent`.
 */
#include "ui/share/share_card_bottom_bar.h"

#include "i18n/s.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace zv {

namespace {

constexpr int kBarIcon = 24;

// The four icons on a 24 by 24 grid, stroked in the item colour.
QPixmap barIcon(ShareCardBottomBar::Item item, const QColor& color, qreal dpr)
{
    // The pixmap is sized in device pixels, 36 by 36 at a ratio of 1.5. With the ratio set before
    // the painter starts, the drawing below still uses the 24 by 24 grid.
    QPixmap out(QSize(kBarIcon, kBarIcon) * dpr);
    out.setDevicePixelRatio(dpr);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (item) {
    case ShareCardBottomBar::Data: {
        QPainterPath eye;
        eye.moveTo(2, 12);
        // The control points lie outside the visible shape: the curve reaches only halfway to
        // them, so the eye spans y 6.5 to 17.5, not 1 to 23.
        eye.quadTo(12, 1, 22, 12);
        eye.quadTo(12, 23, 2, 12);
        p.drawPath(eye);
        // The brush is set after the outline is drawn, so only the pupil is filled.
        p.setBrush(color);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case ShareCardBottomBar::Theme: {
        QPainterPath palette;
        palette.moveTo(12, 3);
        palette.cubicTo(4, 3, 2, 10, 3.5, 14.5);
        palette.cubicTo(5, 19, 10, 21, 12.5, 20.5);
        palette.cubicTo(14.5, 20, 13, 17, 14.5, 16);
        palette.cubicTo(16, 15, 20.5, 17, 21, 13);
        palette.cubicTo(21.5, 8, 18, 3, 12, 3);
        p.drawPath(palette);
        // Without a pen the dots keep their radius of 1.5; the 2 wide stroke would add 1 to it.
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (const QPointF& dot : {QPointF(7.5, 11), QPointF(10, 7), QPointF(14.5, 7), QPointF(17, 10.5)})
            p.drawEllipse(dot, 1.5, 1.5);
        break;
    }
    case ShareCardBottomBar::Share: {
        const QPointF a(17.5, 5.5), b(6.5, 12), c(17.5, 18.5);
        p.drawLine(a, b);
        p.drawLine(b, c);
        // The pen stays on here, so each dot reaches 2.6 + 1 = 3.6 from its centre. The lowest
        // ends at y 22.1, inside the grid.
        p.setBrush(color);
        for (const QPointF& dot : {a, b, c})
            p.drawEllipse(dot, 2.6, 2.6);
        break;
    }
    case ShareCardBottomBar::Save: {
        QPainterPath disk;
        disk.moveTo(4, 4);
        disk.lineTo(17, 4);
        disk.lineTo(20, 7);
        disk.lineTo(20, 20);
        disk.lineTo(4, 20);
        // Closing the path joins the last edge to the first with a round corner instead of leaving
        // two loose line ends.
        disk.closeSubpath();
        p.drawPath(disk);
        p.drawRect(QRectF(8, 4, 7, 5));
        p.drawRect(QRectF(7.5, 13, 9, 7));
        break;
    }
    }
    return out;
}

} // namespace

ShareCardBottomBar::ShareCardBottomBar(const QColor& background, std::function<void(Item)> onTap,
                                       QWidget* parent)
    : QWidget(parent), m_background(background)
{
    setObjectName(QStringLiteral("share_card_bottom_bar"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QColor itemColor(Qt::white);
    // The same opacity as the label colour in the style sheet below, where 0.8 of 255 is written
    // as 204; change both together.
    itemColor.setAlphaF(0.8);
    const QList<QPair<Item, QString>> items{{Data, S::share_card_data()},
                                            {Theme, S::common_theme()},
                                            {Share, S::common_share()},
                                            {Save, S::common_save()}};
    // Indexed by the value of the item, whereas `items` sets the order on screen. The enum values
    // must therefore run from 0 to 3 in the order of these names.
    static const char* const names[] = {"share_card_data", "share_card_theme", "share_card_share",
                                        "share_card_save"};
    for (const auto& [item, label] : items) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(names[item]));
        button->setText(label);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setIcon(QIcon(barIcon(item, itemColor, devicePixelRatioF())));
        button->setIconSize(QSize(kBarIcon, kBarIcon));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setStyleSheet(
            QStringLiteral("QToolButton { color: rgba(255,255,255,204); background: transparent; "
                           "border: none; font-size: 12px; padding-top: 4px; }"));
        // The click can come long after the constructor has returned, so the lambda holds its own
        // copies of the callback and the item.
        connect(button, &QToolButton::clicked, this, [onTap, item = item] {
            // Calling an empty `std::function` throws, so a bar made without a callback ignores
            // clicks.
            if (onTap)
                onTap(item);
        });
        // The same stretch for each button shares the width equally, whatever the length of its
        // label.
        row->addWidget(button, 1);
        m_buttons.append(button);
    }
}

void ShareCardBottomBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

} // namespace zv
