#pragma once

#include <QColor>
#include <QObject>
#include <functional>

class QWidget;

namespace zv {

struct ThemeData;

/// The colour of `to` that has the use `color` has in `from`, at the
/// colour's own opacity: with `text` a text's (main, subtitle, caption,
/// on-surface) or a line's; else a background's (page, card, dialog,
/// divider), then a text's. Invalid for a colour of no such use (an amount's
/// red, white on a coloured button, a brand colour), which is kept.
QColor sameUseColour(const QColor& color, const ThemeData& from, const ThemeData& to, bool text);

/// A colour a widget took from the theme before the change, in the theme in
/// use now: for a watcher's callback of a widget that keeps colours it was
/// given.
QColor followedColour(const QColor& color, bool text);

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
