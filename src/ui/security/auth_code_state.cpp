/*
 * Checks a typed code digit by digit and keeps the wait as an end time, so the time left is worked
 * out from the clock at each call.
 */
#include "ui/security/auth_code_state.h"

#include "core/clock.h"
#include "core/local_auth_kit.h"
#include "core/pin_attempt_guard.h"

namespace zv {

AuthCodeState::AuthCodeState(std::function<void(bool)> onResult)
    : m_onResult(std::move(onResult)), m_waitUntilMs(PinAttemptGuard::waitUntilMs())
{
}

qint64 AuthCodeState::waitLeftMs() const
{
    return std::max<qint64>(0, m_waitUntilMs - Clock::instance().nowMs());
}

int AuthCodeState::waitLeftSeconds() const
{
    // With 1 ms left this gives (1 + 999) / 1000 = 1, so 0 appears only when digits are taken
    // again.
    return int((waitLeftMs() + 999) / 1000);
}

bool AuthCodeState::enterDigit(int digit)
{
    if (digit < 0 || digit > 9 || m_typed.size() >= kCodeLength || waitLeftMs() > 0)
        return false;
    m_typed.append(QChar(u'0' + digit));
    if (m_typed.size() < kCodeLength) {
        changed();
        return true;
    }
    if (LocalAuthKit::checkSecurityCode(m_typed)) {
        PinAttemptGuard::reset();
        // The state is settled and shown before the result callback runs, and no member is touched
        // after it.
        m_waitUntilMs = 0;
        changed();
        // The digits stay until the page goes.
        if (m_onResult)
            m_onResult(true);
        return true;
    }
    m_typed.clear();
    m_failed = true;
    m_waitUntilMs = PinAttemptGuard::recordFailure();
    changed();
    return true;
}

void AuthCodeState::deleteDigit()
{
    if (m_typed.isEmpty())
        return;
    m_typed.chop(1);
    changed();
}

void AuthCodeState::changed()
{
    if (m_onChanged)
        m_onChanged();
}

} // namespace zv
