/*
 * Describes messages and passes them to one replaceable handler, which does the showing. Both
 * toast functions fill in a ToastMessage and end in ToastSink::show.
 */
#include "core/toast.h"

#include <QDebug>

namespace zv {

namespace {

void logToast(const ToastMessage& message)
{
    qDebug().noquote() << (message.isError ? "toastError:" : "toast:") << message.text;
}

ToastSink::Handler& handler()
{
    // Created on first use, so a toast sent before any install reaches the log.
    static ToastSink::Handler h = logToast;
    return h;
}

} // namespace

void ToastSink::install(Handler h)
{
    // Calling an empty std::function would throw, so it is replaced here.
    handler() = h ? std::move(h) : Handler(logToast);
}

void ToastSink::show(const ToastMessage& message)
{
    handler()(message);
}

void toast(const QString& message, int durationInMillSec, const ToastGravity& gravity)
{
    ToastMessage m;
    m.text = message;
    m.durationMs = durationInMillSec;
    m.gravity = gravity;
    // 255 * 0.87 is 221.85, rounded to alpha 222.
    m.background = QColor(0, 0, 0, qRound(255 * 0.87));
    m.cornerRadius = 12;
    m.padding = 12;
    ToastSink::show(m);
}

void toastError(const QString& message)
{
    ToastMessage m;
    m.text = message;
    m.durationMs = 2000;
    m.background = QColor(0xF4, 0x43, 0x36);
    m.cornerRadius = 16;
    m.padding = -1;
    m.isError = true;
    ToastSink::show(m);
}

} // namespace zv
