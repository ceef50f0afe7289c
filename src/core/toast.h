#pragma once

#include <QColor>
#include <QPoint>
#include <QString>
#include <functional>

namespace zv {

/// Where a toast sits: an alignment inside the window and an offset from it.
struct ToastGravity
{
    Qt::Alignment alignment = Qt::AlignCenter;
    QPoint offset;

    bool operator==(const ToastGravity&) const = default;
};

/// One short on-screen message as the overlay should draw it.
struct ToastMessage
{
    QString text;
    int durationMs = 2000;
    ToastGravity gravity;
    QColor background;
    int cornerRadius = 12;
    /// Padding around the text; -1 means the overlay's own padding.
    int padding = 12;
    bool isError = false;
};

/// Shows a message in the toast overlay of the root view: black at 87%
/// opacity, rounded corners of 12, padding 12, for the given time.
void toast(const QString& message, int durationInMillSec = 2000, const ToastGravity& gravity = {});
/// Shows an error message: opaque red, rounded corners of 16, the overlay's
/// own padding, two seconds, in the centre of the window.
void toastError(const QString& message);

/// Where toasts go. The core layer only describes messages; the UI layer
/// installs the overlay as the sink at start-up, and tests install a
/// recorder. Until a sink is installed, messages go to the debug log.
class ToastSink final
{
public:
    using Handler = std::function<void(const ToastMessage&)>;

    /// Replaces the sink; an empty handler restores the debug-log sink.
    static void install(Handler handler);
    static void reset() { install({}); }
    static void show(const ToastMessage& message);
};

} // namespace zv
