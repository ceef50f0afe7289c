#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace zv {

/// Calls back once after each change between the light and the dark theme
/// seen by a widget, for widgets that took their colours when they were made.
/// A new theme arrives as a new application palette (a widget styled by the
/// style sheet hears of nothing else) and then a new style sheet; the call
/// waits for the event loop, when both are in place.
class ThemeChangeWatcher final : public QObject
{
public:
    ThemeChangeWatcher(QWidget* widget, std::function<void()> onThemeChanged);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onThemeChanged;
    bool m_seenDark;
    bool m_queued = false;
};

} // namespace zv
