#include "ui/theme/theme_change_watcher.h"

#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QWidget>

namespace zv {

ThemeChangeWatcher::ThemeChangeWatcher(QWidget* widget, std::function<void()> onThemeChanged)
    : QObject(widget), m_onThemeChanged(std::move(onThemeChanged)),
      m_seenDark(ThemeHelper::currentTheme().isDark())
{
    widget->installEventFilter(this);
}

bool ThemeChangeWatcher::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::ApplicationPaletteChange || type == QEvent::PaletteChange) && !m_queued &&
        ThemeHelper::currentTheme().isDark() != m_seenDark) {
        m_queued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_queued = false;
                const bool dark = ThemeHelper::currentTheme().isDark();
                if (dark == m_seenDark)
                    return;
                m_seenDark = dark;
                m_onThemeChanged();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zv
