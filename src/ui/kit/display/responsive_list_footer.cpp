/*
 * Keeps a blank widget at the height that suits its window's width. follow() fixes the height to
 * what heightFor() gives for the current window; it runs at construction, from the
 * WindowSizeWatcher callback and, for a top-level footer, on its own resizes.
 */
#include "ui/kit/display/responsive_list_footer.h"

#include "core/responsive.h"
#include "ui/kit/display/window_size_watcher.h"

namespace zv {

ResponsiveListFooter::ResponsiveListFooter(bool tall, QWidget* parent) : QWidget(parent), m_tall(tall)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    new WindowSizeWatcher(this, [this] { follow(); });
    follow();
}

int ResponsiveListFooter::heightFor(const QSizeF& window, bool tall)
{
    if (window.width() < Responsive::kTabletMinWidth)
        return 96;
    return tall ? 150 : 64;
}

QSize ResponsiveListFooter::sizeHint() const
{
    return {0, heightFor(window()->size(), m_tall)};
}

void ResponsiveListFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A footer shown as its own window follows its own width.
    if (isWindow())
        follow();
}

void ResponsiveListFooter::follow()
{
    const int h = sizeHint().height();
    // Setting the height can resize the footer and lead back here through resizeEvent(), so an
    // unchanged height is left alone.
    if (minimumHeight() != h || maximumHeight() != h)
        setFixedHeight(h);
}

} // namespace zv
