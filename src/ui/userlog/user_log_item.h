#pragma once

#include "model/user_log.h"
#include "ui/kit/option/tap_surface.h"

class QLabel;

namespace zv {

/// One user-log entry on a card: its position (from 1) in a small badge and
/// its time with seconds, "#" and the tag when it has one, then the whole
/// message. A tap copies the message.
class UserLogItemWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserLogItemWidget)

public:
    UserLogItemWidget(int index, const UserLog& log, QWidget* parent = nullptr);

    QLabel* badge() const { return m_badge; }
    QLabel* timeLabel() const { return m_time; }
    /// Null when the entry has no tag.
    QLabel* tagLabel() const { return m_tag; }
    QLabel* messageLabel() const { return m_message; }

    /// "yyyy-MM-dd HH:mm:ss" of the whole seconds of an epoch-millisecond time.
    static QString timeText(qint64 timeMs);

private:
    QLabel* m_badge = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_tag = nullptr;
    QLabel* m_message = nullptr;
};

} // namespace zv
