#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace zv {

/// The logic of the lock page's code panel: the digits typed so far, the
/// failure flag (set by a wrong code, never cleared while the panel lives)
/// and the wait after repeated wrong codes (`PinAttemptGuard`, read when
/// the state starts). The fourth digit checks the code with
/// `LocalAuthKit`: a match reports true, a mismatch clears the digits.
class AuthCodeState final
{
public:
    static constexpr int kCodeLength = 4;

    explicit AuthCodeState(std::function<void(bool)> onResult);

    /// Appends a digit unless four are typed or a wait is in force; answers
    /// whether the digit was taken.
    bool enterDigit(int digit);
    /// Removes the last digit; nothing when none is typed.
    void deleteDigit();

    int typedCount() const { return int(m_typed.size()); }
    bool failed() const { return m_failed; }
    /// Milliseconds left of the wait, 0 when digits are taken.
    qint64 waitLeftMs() const;
    /// Whole seconds left of the wait, rounded up; 0 when none.
    int waitLeftSeconds() const;

    /// Called after every change of what the panel shows.
    void setOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

private:
    void changed();

    std::function<void(bool)> m_onResult;
    std::function<void()> m_onChanged;
    QString m_typed;
    bool m_failed = false;
    qint64 m_waitUntilMs = 0;
};

} // namespace zv
