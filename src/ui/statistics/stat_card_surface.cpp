#include "ui/statistics/stat_card_surface.h"

#include "ui/theme/theme_change_watcher.h"

#include <QPainter>

namespace zv {

StatCardSurface::StatCardSurface(const CardDecoration& decoration, QWidget* parent)
    : QWidget(parent), m_decoration(decoration)
{
    // The card's colour is the theme's surface when it was made.
    new ThemeChangeWatcher(this, [this] {
        m_decoration.color = followedColour(m_decoration.color, false);
        update();
    });
}

void StatCardSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_decoration.paint(painter, QRectF(rect()).adjusted(0, kGap, 0, 0));
}

} // namespace zv
