/*
 * Sets up scroll areas that move along one axis, with a bar on the desktop and none on phones.
 * wrap() builds the area and leaves the bar policies to apply(), which also works on an area made
 * elsewhere.
 */
#include "ui/kit/display/scroll_behavior_adaptive.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

ScrollBehaviorAdaptive::Platform ScrollBehaviorAdaptive::currentPlatform()
{
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    return Platform::Phone;
#else
    return Platform::Desktop;
#endif
}

void ScrollBehaviorAdaptive::apply(QAbstractScrollArea* area, Qt::Orientation orientation, Platform platform)
{
    const Qt::ScrollBarPolicy along =
        platform == Platform::Desktop ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
    if (orientation == Qt::Horizontal) {
        // The bar across the chosen direction is off on both platforms; only the one along it
        // depends on the platform.
        area->setHorizontalScrollBarPolicy(along);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        area->setVerticalScrollBarPolicy(along);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

QScrollArea* ScrollBehaviorAdaptive::wrap(QWidget* content, Qt::Orientation orientation, QWidget* parent,
                                          Platform platform)
{
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    // Lets the content grow to fill the viewport instead of staying at its own size.
    area->setWidgetResizable(true);
    apply(area, orientation, platform);
    if (orientation == Qt::Horizontal && platform == Platform::Desktop) {
        // Only here can a horizontal bar show, so the holder leaves kHorizontalBottomInset free
        // below the content. With or without it, the content ends up owned by the area.
        auto* holder = new QWidget(area);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, kHorizontalBottomInset);
        layout->setSpacing(0);
        layout->addWidget(content);
        area->setWidget(holder);
    } else {
        area->setWidget(content);
    }
    return area;
}

} // namespace zv
