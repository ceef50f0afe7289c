/*
 * Keeps a transparent overlay on top of a scroll area and paints a gradient at each edge past
 * which content lies hidden. The scroll bar of the chosen direction is the only source of
 * position: its signals ask for a repaint, and paintEvent() asks fadesLeft() and fadesRight()
 * which bands to draw. The event filter keeps the overlay the size of the area and in front of its
 * other children.
 */
#include "ui/kit/display/scroll_edge_fade.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>

namespace zv {

ScrollEdgeFade::ScrollEdgeFade(QAbstractScrollArea* area, const QColor& background, Qt::Orientation orientation)
    : ScrollEdgeFade(area, [background] { return background; }, orientation)
{
}

ScrollEdgeFade::ScrollEdgeFade(QAbstractScrollArea* area, std::function<QColor()> background,
                               Qt::Orientation orientation)
    : QWidget(area), m_area(area), m_watched(area), m_background(std::move(background)), m_orientation(orientation)
{
    setObjectName(QStringLiteral("scrollEdgeFade"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // No layout manages the overlay, so it learns of the area's new size only through this filter.
    area->installEventFilter(this);
    QScrollBar* bar = orientation == Qt::Horizontal ? area->horizontalScrollBar() : area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(bar, &QScrollBar::rangeChanged, this, qOverload<>(&QWidget::update));
    setGeometry(area->rect());
    raise();
}

bool ScrollEdgeFade::fadesLeft() const
{
    // The area is held weakly, so a destroyed one gives no bar and no fade. Content that fits
    // leaves minimum and maximum equal, and then neither edge fades.
    const QScrollBar* bar = !m_area                        ? nullptr
                            : m_orientation == Qt::Horizontal ? m_area->horizontalScrollBar()
                                                              : m_area->verticalScrollBar();
    return bar && bar->value() > bar->minimum();
}

bool ScrollEdgeFade::fadesRight() const
{
    const QScrollBar* bar = !m_area                        ? nullptr
                            : m_orientation == Qt::Horizontal ? m_area->horizontalScrollBar()
                                                              : m_area->verticalScrollBar();
    return bar && bar->value() < bar->maximum();
}

bool ScrollEdgeFade::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::Resize || event->type() == QEvent::Show) && watched == m_watched && m_area) {
        setGeometry(m_area->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollEdgeFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = m_background();
    QColor clear = background;
    clear.setAlpha(0);
    // Keeping the red, green and blue of the background means only the opacity changes along the
    // band.
    const bool across = m_orientation == Qt::Horizontal;
    // The faded band lies over the viewport only, not over a scroll bar.
    const QRect room = m_area ? m_area->viewport()->geometry() : rect();
    const auto fade = [&](bool atStart) {
        // right() is the last column inside the rectangle, hence the 1: a room from 0 to 299 puts
        // the end band at 299 + 1 - 24 = 276, covering 276 to 299.
        const int from = across ? (atStart ? room.left() : room.right() + 1 - kWidth)
                                : (atStart ? room.top() : room.bottom() + 1 - kWidth);
        QLinearGradient gradient = across ? QLinearGradient(from, 0, from + kWidth, 0)
                                          : QLinearGradient(0, from, 0, from + kWidth);
        gradient.setColorAt(0, atStart ? background : clear);
        gradient.setColorAt(1, atStart ? clear : background);
        painter.fillRect(across ? QRect(from, room.top(), kWidth, room.height())
                                : QRect(room.left(), from, room.width(), kWidth),
                         gradient);
    };
    if (fadesLeft())
        fade(true);
    if (fadesRight())
        fade(false);
}

} // namespace zv
