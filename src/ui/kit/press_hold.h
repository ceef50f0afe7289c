#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace zv {

/// Tells a click from a long press: a press held for `kHoldMs` runs the
/// hold action at once, and the release that ends it is no click.
class PressHold final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PressHold)

public:
    static constexpr int kHoldMs = 500;

    explicit PressHold(std::function<void()> onHold, QObject* parent = nullptr);

    /// A press of the left button began.
    void press();
    /// The press ended; true when it was held (so it is no click).
    bool release();

private:
    std::function<void()> m_onHold;
    QTimer m_timer;
    bool m_held = false;
};

} // namespace zv
