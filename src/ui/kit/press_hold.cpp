/*
 * A press arms a one-shot timer, and the release reports whether it fired.
 */
#include "ui/kit/press_hold.h"

#include <utility>

namespace zv {

PressHold::PressHold(std::function<void()> onHold, QObject* parent)
    : QObject(parent), m_onHold(std::move(onHold))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kHoldMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Set first, so a release during the action still reports a hold.
        m_held = true;
        if (m_onHold)
            m_onHold();
    });
}

void PressHold::press()
{
    m_held = false;
    m_timer.start();
}

bool PressHold::release()
{
    m_timer.stop();
    return std::exchange(m_held, false);
}

} // namespace zv
