/*
 * Watches one window through an event filter and writes its width and height to the key-value
 * store each time a resize event reaches it.
 */
#include "app/home_window_listener.h"

#include "core/kv.h"

#include <QEvent>
#include <QWidget>

namespace zv {

HomeWindowListener::HomeWindowListener(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

void HomeWindowListener::onWindowResized()
{
    const QSize size = m_window->size();
    KV::saveSysDouble(QStringLiteral("window_last_w"), size.width());
    KV::saveSysDouble(QStringLiteral("window_last_h"), size.height());
}

bool HomeWindowListener::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        onWindowResized();
    // The base class returns false, so the window still handles the event.
    return QObject::eventFilter(watched, event);
}

} // namespace zv
