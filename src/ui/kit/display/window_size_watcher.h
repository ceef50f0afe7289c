#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace zv {

/// Calls back when the size of a widget's top-level window changes, also
/// after the widget moves to another window. Layouts that depend on the
/// window's class rather than on their own space use it.
class WindowSizeWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowSizeWatcher)

public:
    /// Watches `widget` (which owns the watcher) and its window.
    WindowSizeWatcher(QWidget* widget, std::function<void()> onChange);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* m_widget;
    QPointer<QWidget> m_window;
    std::function<void()> m_onChange;
};

} // namespace zv
