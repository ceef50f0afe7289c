/*
 * Draws a chevron as one stroked path scaled to the widget's fixed square size, and repaints it in
 * the followed colour when the theme changes.
 */
#include "ui/statistics/stat_chevron.h"

#include "ui/theme/theme_change_watcher.h"

#include <QPainter>
#include <QPainterPath>

namespace zv {

StatChevron::StatChevron(bool down, const QColor& color, int size, QWidget* parent)
    : QWidget(parent), m_down(down), m_color(color)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    new ThemeChangeWatcher(this, [this] {
        m_color = followedColour(m_color, true);
        update();
    });
}

void StatChevron::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke is a ninth of the width, 2 px at 18, and stays at 1.5 px below a width of 13.5.
    p.setPen(QPen(m_color, qMax(1.5, width() / 9.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double w = width();
    const double h = height();
    const double top = m_down ? h * 0.38 : h * 0.62;
    const double tip = m_down ? h * 0.62 : h * 0.38;
    QPainterPath path;
    path.moveTo(w * 0.25, top);
    path.lineTo(w * 0.5, tip);
    path.lineTo(w * 0.75, top);
    p.drawPath(path);
}

} // namespace zv
