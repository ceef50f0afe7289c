#include "ui/home/home_frame_placeholder.h"

#include "i18n/s.h"
#include "ui/home/drawer_overlay.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/zv_app_bar.h"

#include <QVBoxLayout>

namespace zv {

namespace {

const char* frameName(HomeFramePlaceholder::Frame frame)
{
    switch (frame) {
    case HomeFramePlaceholder::Frame::Phone:
        return "HomePageForMobile";
    case HomeFramePlaceholder::Frame::Tablet:
        return "HomePageForTablet";
    case HomeFramePlaceholder::Frame::Desktop:
        // Desktop leaves the switch for the final return, so the function returns a name on every
        // path.
        break;
    }
    return "HomePageForPC";
}

} // namespace

HomeFramePlaceholder::HomeFramePlaceholder(Frame frame, QWidget* parent) : QWidget(parent), m_frame(frame)
{
    setObjectName(QLatin1String(frameName(frame)));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params{.title = S::home_page(), .autoLeading = false};
    // The control must be added before the parameters are moved into the bar.
    if (frame == Frame::Phone)
        params.leading =
            buildSimpleBarAction(nullptr, [this] { openDrawer(); }, {.icon = KitIcon::Kind::Drawer});
    m_bar = new ZVAppBar(std::move(params), this);
    layout->addWidget(m_bar);
    layout->addStretch(1);
    if (frame == Frame::Phone)
        m_drawer = new DrawerOverlay(this);
}

void HomeFramePlaceholder::openDrawer()
{
    // Tablet and desktop frames have no drawer, so the call does nothing there.
    if (m_drawer)
        m_drawer->open();
}

} // namespace zv
