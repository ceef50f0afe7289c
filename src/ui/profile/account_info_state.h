#pragma once

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace zv {

class User;

/// One row of the profile page's bind group.
struct AccountBind
{
    int kind = 0; // 2 phone, 6 e-mail
    QString title;
    std::optional<QString> value; // none when not bound
};

/// What the profile page shows and does: the nickname shown, the avatar the
/// avatar control chose last, the unbind requests in flight, and the server
/// calls behind the page's rows. Every call completes without throwing; the
/// request layer shows refusals, so the state only keeps itself in step.
class AccountInfoState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountInfoState)

public:
    explicit AccountInfoState(QObject* parent = nullptr);

    bool isReady() const { return m_ready; }
    /// Shows the content; the nickname is read from the user once, here.
    void setReady();

    QString shownNickname() const { return m_shownNickname.value_or(QString()); }
    std::optional<QString> pendingAvatar() const { return m_pendingAvatar; }
    void setPendingAvatar(const QString& address) { m_pendingAvatar = address; }
    bool isUnbinding(int kind) const { return m_unbinding.contains(kind); }

    /// The bind rows for the user: the phone only when the login kind is not
    /// 2 and a phone number exists; the e-mail when the login kind is not 6.
    static QList<AccountBind> bindRows(const User& user);

    /// What a confirmed nickname dialog leads to.
    enum class NameChange
    {
        Unchanged, // the typed text is the stored name: nothing to send
        Blank,     // nothing left after trimming: refused
        Send       // shown at once, then sent
    };
    /// Takes the typed text: `Send` shows the trimmed text at once.
    NameChange takeNickname(const QString& typed);
    /// Sends the shown nickname; on success the stored user takes it.
    QCoro::Task<void> saveName();
    /// Unbinds the phone (2) or e-mail (6); the kind counts as running until the reply.
    QCoro::Task<void> unbind(int kind);
    /// Tells the server and then signs out locally whatever its reply.
    QCoro::Task<void> logout();
    /// When the avatar control chose another address than the stored one:
    /// keeps it locally, sends it once (not waiting) and logs the change.
    void commitAvatar();

Q_SIGNALS:
    void changed();

private:
    bool m_ready = false;
    std::optional<QString> m_shownNickname;
    std::optional<QString> m_pendingAvatar;
    QSet<int> m_unbinding;
};

} // namespace zv
