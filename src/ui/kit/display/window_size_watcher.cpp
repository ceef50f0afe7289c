/*
 * Filters the events of a widget and of its top-level window, and runs the callback when the
 * window is resized or may have become another one.
 */
#include "ui/kit/display/window_size_watcher.h"

#include <QEvent>
#include <QWidget>

namespace zv {

WindowSizeWatcher::WindowSizeWatcher(QWidget* widget, std::function<void()> onChange)
    : QObject(widget), m_widget(widget), m_onChange(std::move(onChange))
{
    widget->installEventFilter(this);
    follow();
}

bool WindowSizeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)) {
        follow();
        if (m_onChange)
            m_onChange();
    } else if (watched == m_window && event->type() == QEvent::Resize && m_onChange) {
        m_onChange();
    }
    return QObject::eventFilter(watched, event);
}

void WindowSizeWatcher::follow()
{
    QWidget* top = m_widget->window();
    if (top == m_window)
        return;
    // When the widget is its own window, the constructor's filter serves both roles and must stay,
    // so it is neither removed nor installed again.
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
    m_window = top;
    if (top != m_widget)
        top->installEventFilter(this);
}

} // namespace zv
