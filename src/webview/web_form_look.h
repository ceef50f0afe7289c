#pragma once

#include <QString>

namespace zv {

struct ThemeData;

/// The application's look for the plain elements of a web page it shows:
/// the page's colours and the application's font, text fields like its own
/// and buttons like its primary button, in the light or dark theme. Every
/// rule has no weight of its own (`:where`), so whatever the page styles
/// itself keeps its own look; only what it leaves to the browser's
/// defaults (a monospace text box, a grey system button) takes the
/// application's.
class WebFormLook final
{
public:
    WebFormLook() = delete;

    /// The style sheet for `theme`.
    static QString styleSheet(const ThemeData& theme);
    /// A script that puts `css` first in the page's head (so the page's own
    /// sheets come after it), or replaces the one it put there before.
    static QString applyScript(const QString& css);
};

} // namespace zv
