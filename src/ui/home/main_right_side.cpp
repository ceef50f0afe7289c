/*
 * Shows one home frame at a time and swaps it when the window's size calls for the other kind. The
 * constructor and the size watcher both run choose(), which compares frameFor() with the kind
 * shown.
 */
#include "ui/home/main_right_side.h"

#include "core/responsive.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/frames/home_page_for_tablet.h"
#include "ui/kit/display/window_size_watcher.h"

#include <QVBoxLayout>

namespace zv {

MainRightSide::MainRightSide(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainRightSide"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    new WindowSizeWatcher(this, [this] { choose(); });
    choose();
}

HomeFramePlaceholder::Frame MainRightSide::frameFor(const QSize& window)
{
    const QSizeF size(window);
    if (Responsive::isDesktop(size) || Responsive::isLandscape(size))
        return HomeFramePlaceholder::Frame::Desktop;
    return HomeFramePlaceholder::Frame::Tablet;
}

void MainRightSide::choose()
{
    const HomeFramePlaceholder::Frame wanted = frameFor(window()->size());
    // Resizing within one kind keeps the frame and its state; the null test forces the first
    // build, since m_kind already starts as Tablet.
    if (m_frame && m_kind == wanted)
        return;
    delete m_frame;
    m_kind = wanted;
    if (wanted == HomeFramePlaceholder::Frame::Desktop)
        m_frame = new HomePageForPC(this);
    else
        m_frame = new HomePageForTablet(this);
    layout()->addWidget(m_frame);
    m_frame->show();
}

} // namespace zv
