/*
 * Wraps Qt's event dispatch: an exception escaping a handler is reported and the event counts as
 * unhandled, and while the first-paint report is active, it is told of each finished paint event.
 */
#include "app/zv_application.h"

#include "app/first_paint_report.h"

#include "net/catcher/error_catcher.h"

#include <QPointer>

namespace zv {

ZvApplication::ZvApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZvApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        if (!FirstPaintReport::active() || event->type() != QEvent::Paint)
            return QApplication::notify(receiver, event);
        // The handler may delete the receiver; the QPointer then turns null and the report is
        // skipped.
        const QPointer<QObject> painted(receiver);
        const bool handled = QApplication::notify(receiver, event);
        if (painted)
            FirstPaintReport::afterPaint(painted);
        return handled;
    } catch (...) {
        ErrorCatcher::instance().reportException(std::current_exception());
        return false;
    }
}

} // namespace zv
