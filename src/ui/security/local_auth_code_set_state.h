#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The logic of the code setter: step 1 takes the first entry, whose fourth
/// digit moves to step 2; a second entry equal to the first completes with
/// the code, a differing one is cleared (the first kept) and the mismatch
/// flag set until the setter closes. Digits cannot be removed.
class LocalAuthCodeSetState final
{
public:
    static constexpr int kCodeLength = 4;

    /// Appends a digit ("0" to "9") to the current entry; answers the code
    /// once two equal entries are complete, else none.
    std::optional<QString> enter(const QString& digit);

    int step() const { return m_step; }
    const QString& first() const { return m_first; }
    const QString& second() const { return m_second; }
    /// Digits typed in the current step's entry.
    int typedCount() const { return int((m_step == 1 ? m_first : m_second).size()); }
    bool mismatch() const { return m_mismatch; }
    bool done() const { return m_done; }

private:
    int m_step = 1;
    QString m_first;
    QString m_second;
    bool m_mismatch = false;
    bool m_done = false;
};

} // namespace zv
