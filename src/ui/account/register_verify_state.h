#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

namespace zv {

/// The logic of the verification page: asking for a code (per account text
/// at most once in 10 seconds on the `Clock`), keeping the digest of the
/// last reply, and the local pre-check of a typed code against it. The
/// digest, the code and the request times live as long as the page and
/// are never logged.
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

    explicit RegisterVerifyState(int mode, QObject* parent = nullptr);

    int mode() const { return m_mode; }
    /// The code kind sent with getverifycode.
    int codeKind() const;
    bool isRequesting() const { return m_requesting; }
    /// Whether a code reply arrived ("Next step" shows).
    bool hasDigest() const { return !m_digest.isEmpty(); }
    bool isBinding() const { return m_binding; }

    /// Asks the server for a code for the trimmed account text. Refusals
    /// toast: an empty account, a bad e-mail address in mode 3, a request
    /// for the same account within 10 seconds. While one runs, does nothing.
    QCoro::Task<void> requestCode(QString account);
    /// Whether the typed code fits the last reply's digest for the account
    /// (both trimmed); a mismatch toasts "wrong code".
    bool checkCode(const QString& account, const QString& code) const;
    /// Mode 3 for a user who already has an e-mail or phone: binds the
    /// account without a password; true once the user record was replaced.
    QCoro::Task<bool> bindAccount(QString account, QString code);

    /// Whether the account text is an e-mail address for mode 3: an "@"
    /// after the first character.
    static bool isEmailForBinding(const QString& account);

Q_SIGNALS:
    void changed();
    /// A code reply arrived: the page moves the focus to the code field.
    void codeSent();

private:
    void setRequesting(bool on);

    int m_mode;
    bool m_requesting = false;
    bool m_binding = false;
    QString m_digest;
    QHash<QString, qint64> m_requestTimes;
};

} // namespace zv
