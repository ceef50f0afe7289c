#pragma once

#include <QString>

class QFontMetrics;
class QWidget;

namespace zv {

/// Messages about the application's own files that the user must read
/// once: settings restored or started afresh, a database that cannot be
/// read. Each shows in its own message box over the main window (the box
/// does not wait; the text is plain). A message posted before the window
/// is there waits for it.
class AppNotices final
{
public:
    AppNotices() = delete;

    static void post(const QString& text);
    /// The window the boxes belong to; shows what waited. Null: later
    /// messages wait again (the window is going).
    static void setWindow(QWidget* window);
    /// The messages still waiting for a window.
    static QStringList waiting();

    /// The text with a line break put into every run without a break
    /// opportunity (a file name) that is wider than `width`: a message box
    /// wraps only between words and after "/", and such a run would make it
    /// wider than a phone window. Runs that fit are left alone.
    static QString breakLongRuns(const QString& text, const QFontMetrics& metrics, int width);
};

} // namespace zv
