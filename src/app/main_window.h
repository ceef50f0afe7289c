#pragma once

#include <QMainWindow>

namespace zv {

class AppState;
class FpsOverlay;
class MainApp;
class ToastOverlay;

/// The application's one top-level window. It holds the root, from the
/// outside in: the frame-rate overlay (on when "enable_fps" is 1), the
/// toast overlay and the root view MainApp.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    /// `size`, when valid, is the window's size before its content is
    /// built, so the home is laid out once for the width it opens at.
    explicit MainWindow(AppState& state, QWidget* parent = nullptr, QSize size = QSize());

    MainApp* mainApp() const { return m_app; }
    ToastOverlay* toastOverlay() const { return m_toasts; }
    FpsOverlay* fpsOverlay() const { return m_fps; }

    /// Shows the window in front of the others, restored from minimised
    /// (another start of the application asked for it).
    void bringToFront();

private:
    MainApp* m_app = nullptr;
    ToastOverlay* m_toasts = nullptr;
    FpsOverlay* m_fps = nullptr;
};

} // namespace zv
