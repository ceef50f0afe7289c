/*
 * Collects a code typed twice, one digit per call, and returns it only when both entries agree.
 */
#include "ui/security/local_auth_code_set_state.h"

namespace zv {

std::optional<QString> LocalAuthCodeSetState::enter(const QString& digit)
{
    // Anything but a single ASCII digit is ignored, as is every digit after a match.
    if (m_done || digit.size() != 1 || digit[0] < u'0' || digit[0] > u'9')
        return std::nullopt;
    if (m_step == 1) {
        m_first.append(digit);
        if (m_first.size() == kCodeLength)
            m_step = 2;
        return std::nullopt;
    }
    if (m_second.size() >= kCodeLength)
        return std::nullopt;
    m_second.append(digit);
    if (m_second.size() < kCodeLength)
        return std::nullopt;
    if (m_second == m_first) {
        m_done = true;
        return m_first;
    }
    m_second.clear();
    m_mismatch = true;
    return std::nullopt;
}

} // namespace zv
