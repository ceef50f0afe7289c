/*
 * Builds the window's widget tree in the constructor and brings the window forward on request. The
 * main view fills a plain root widget through a layout without margins, and both overlays are then
 * created on that same root.
 */
#include "app/main_window.h"

#include "core/kv.h"
#include "core/kv_type_error.h"
#include "ui/kit/fps_overlay.h"
#include "ui/kit/toast_overlay.h"
#include "ui/root/main_app.h"

#include <QDebug>
#include <QVBoxLayout>

namespace zv {

namespace {

bool fpsEnabled()
{
    try {
        return KV::getSysInt(QStringLiteral("enable_fps"), 0) == 1;
    } catch (const KvTypeError& e) {
        // A value of the wrong kind counts as off.
        qWarning() << "MainWindow: enable_fps has the wrong kind:" << e.what();
        return false;
    }
}

} // namespace

MainWindow::MainWindow(AppState& state, QWidget* parent, QSize size) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    if (size.isValid())
        resize(size);
    auto* root = new QWidget(this);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    m_app = new MainApp(state, root);
    layout->addWidget(m_app);
    setCentralWidget(root);

    m_toasts = new ToastOverlay(root);
    m_fps = new FpsOverlay(root, fpsEnabled());
    fpsOverlayKey.overlay = m_fps;
}

void MainWindow::bringToFront()
{
    // Only the minimised bit is cleared, so a maximised window stays maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

} // namespace zv
