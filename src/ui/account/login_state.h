#pragma once

#include "model/user.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

namespace zv {

/// The logic of the sign-in page: the form checks, the busy sign-in kinds
/// and the sign-in itself.
///
/// A sign-in posts `account/login` with the trimmed account and the digest
/// of the trimmed password, holds the user in `AccountManager`
/// (`onPreLogin`), loads the account's categories, client configuration and
/// shown books, and only then completes it (`afterLogin`, which sends
/// "account.change"). A failed load calls `cancelLogin`: no user, no token,
/// nothing stored. After a completed sign-in the reply's switches and books
/// are stored with the account text. Neither the password nor its digest is
/// kept or logged.
class LoginState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoginState)

public:
    explicit LoginState(QObject* parent = nullptr);

    /// Whether a sign-in of that kind runs (6 for the password sign-in).
    bool isBusy(int platform) const { return m_busy.contains(platform); }

    /// Signs in; true once the sign-in is complete. Does nothing (false)
    /// while one runs. The caller has validated the form.
    QCoro::Task<bool> login(QString account, QString password);

    /// The account's data that must be there before the sign-in completes:
    /// the current book's categories (a failure aborts), the client
    /// configuration and the shown books. False when the load failed.
    static QCoro::Task<bool> loadInitData(User user);
    /// What a completed sign-in stores from its reply: the account text and
    /// kind, the user's switches ("userconfigs") and books ("books").
    static void onLoginSuccess(const QString& account, const QJsonObject& data);

Q_SIGNALS:
    void busyChanged();

private:
    void setBusy(int platform, bool busy);

    QSet<int> m_busy;
};

} // namespace zv
