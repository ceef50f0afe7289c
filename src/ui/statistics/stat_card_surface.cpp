#include "ui/statistics/stat_card_surface.h"

#include <QPainter>

namespace zv {

StatCardSurface::StatCardSurface(const CardDecoration& decoration, QWidget* parent)
    : QWidget(parent), m_decoration(decoration)
{
}

void StatCardSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_decoration.paint(painter, QRectF(rect()).adjusted(0, kGap, 0, 0));
}

} // namespace zv
