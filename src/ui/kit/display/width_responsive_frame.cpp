/*
 * Places one child, centred, at a share of the frame's width that depends on the size of the
 * top-level window. Both a resize of the frame and a change reported by the window watcher lead to
 * place(), while the size hints are passed on from the child.
 */
#include "ui/kit/display/width_responsive_frame.h"

#include "core/responsive.h"
#include "ui/kit/display/window_size_watcher.h"

#include <QEvent>
#include <cmath>

namespace zv {

WidthResponsiveFrame::WidthResponsiveFrame(const Builder& builder, QWidget* parent) : QWidget(parent)
{
    // The builder may be empty or return null; the frame then stays empty, and each method checks
    // for that.
    m_content = builder ? builder(this) : nullptr;
    if (m_content) {
        m_content->setParent(this);
        m_content->installEventFilter(this);
    }
    new WindowSizeWatcher(this, [this] { place(); });
}

double WidthResponsiveFrame::widthFactor(const QSizeF& window)
{
    const bool landscape = Responsive::isLandscape(window);
    if (Responsive::isDesktop(window))
        return landscape ? 0.4 : 0.6;
    if (Responsive::isTablet(window))
        return landscape ? 0.6 : 0.8;
    return 1.0;
}

QSize WidthResponsiveFrame::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize();
}

QSize WidthResponsiveFrame::minimumSizeHint() const
{
    return m_content ? m_content->minimumSizeHint() : QSize();
}

bool WidthResponsiveFrame::hasHeightForWidth() const
{
    return m_content && m_content->hasHeightForWidth();
}

int WidthResponsiveFrame::heightForWidth(int width) const
{
    if (!m_content)
        return -1;
    // Must use the same rounding as place(), or the height would be worked out for another width
    // than the form gets.
    const int inner = int(std::lround(width * widthFactor(window()->size())));
    return m_content->heightForWidth(inner);
}

void WidthResponsiveFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool WidthResponsiveFrame::eventFilter(QObject* watched, QEvent* event)
{
    // The frame has no layout to notice that the form's hints changed, so it tells its own parent
    // here.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void WidthResponsiveFrame::place()
{
    if (!m_content)
        return;
    // A frame 1000 wide in a landscape desktop window gives 400, placed at x = 300.
    const int w = int(std::lround(width() * widthFactor(window()->size())));
    m_content->setGeometry((width() - w) / 2, 0, w, height());
}

} // namespace zv
