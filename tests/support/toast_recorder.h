#pragma once

#include "core/toast.h"

#include <QList>
#include <QStringList>

namespace zv::test {

/// Keeps every toast instead of showing it; installs itself as the toast
/// sink for its lifetime.
class ToastRecorder final
{
public:
    ToastRecorder()
    {
        ToastSink::install([this](const ToastMessage& m) { messages.append(m); });
    }
    ~ToastRecorder() { ToastSink::reset(); }
    Q_DISABLE_COPY_MOVE(ToastRecorder)

    QStringList texts() const
    {
        QStringList out;
        for (const auto& m : messages)
            out.append(m.text);
        return out;
    }

    QList<ToastMessage> messages;
};

} // namespace zv::test
