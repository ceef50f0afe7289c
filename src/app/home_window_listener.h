#pragma once

#include <QObject>

class QWidget;

namespace zv {

/// Saves the main window's size on every resize, device-wide, as numbers
/// under "window_last_w" and "window_last_h"; the next start opens at it.
class HomeWindowListener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeWindowListener)

public:
    explicit HomeWindowListener(QWidget* window);

    void onWindowResized();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

} // namespace zv
