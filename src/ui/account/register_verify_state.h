#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

namespace zv {

/// The logic of the verification page: asking for a code (per account text
/// at most once in 10 seconds on the `Clock`), whether a code was sent, and
/// the check of a typed code's form. Only the service knows the code: the
/// request that follows (registration, new password, binding) carries the
/// typed code, and the service's refusal comes back to the code field
/// (`CodeRefusal`). The code and the request times live as long as the page
/// and are never logged.
///
/// Modes: 0 registration (code kind 1), 1 find password (2), 3 bind e-mail (3).
class RegisterVerifyState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RegisterVerifyState)

public:
    static constexpr int kModeRegister = 0;
    static constexpr int kModeFindPassword = 1;
    static constexpr int kModeBindEmail = 3;
    /// The least time between two code requests for one account text.
    static constexpr qint64 kThrottleMs = 10'000;
    /// The service's codes have this many digits.
    static constexpr int kCodeLength = 6;

    explicit RegisterVerifyState(int mode, QObject* parent = nullptr);

    int mode() const { return m_mode; }
    /// The code kind sent with getverifycode.
    int codeKind() const;
    bool isRequesting() const { return m_requesting; }
    /// Whether the service sent a code for the last request ("Next step" shows).
    bool hasCodeSent() const { return m_codeSent; }
    bool isBinding() const { return m_binding; }

    /// Asks the server for a code for the trimmed account text. Refusals
    /// toast: an empty account, a bad e-mail address in mode 3, a request
    /// for the same account within 10 seconds. While one runs, does nothing.
    QCoro::Task<void> requestCode(QString account);
    /// The refusal of a typed code by its form (trimmed: not empty, six
    /// digits); none when the service may check it.
    static std::optional<QString> checkCodeForm(const QString& code);
    /// Mode 3 for a user who already has an e-mail or phone: binds the
    /// account without a password; true once the user record was replaced.
    /// A refusal of the code is told by `codeRefused`.
    QCoro::Task<bool> bindAccount(QString account, QString code);

    /// Whether the account text is an e-mail address for mode 3: an "@"
    /// after the first character.
    static bool isEmailForBinding(const QString& account);

Q_SIGNALS:
    void changed();
    /// A code reply arrived: the page moves the focus to the code field.
    void codeSent();
    /// The service refused the typed code: the text for the code field.
    void codeRefused(const QString& text);

private:
    void setRequesting(bool on);

    int m_mode;
    bool m_requesting = false;
    bool m_binding = false;
    bool m_codeSent = false;
    QHash<QString, qint64> m_requestTimes;
};

} // namespace zv
