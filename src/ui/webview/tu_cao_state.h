#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

namespace zv {

/// The native feedback form's logic: the description of the user and the
/// client that goes with every post, and the post itself.
class TuCaoState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TuCaoState)

public:
    using Params = QList<QPair<QString, QString>>;

    TuCaoState(QUrl url, QObject* parent = nullptr);

    const QUrl& url() const { return m_url; }
    /// Whether the signed-in user's nickname, avatar and id may go to the
    /// address: only to the product's own hosts over a secure channel.
    static bool mayCarryProfile(const QUrl& url);
    /// "nickname", "avatar", "openid" (the user id with its first "u" made
    /// "tc"; these three only signed in and only where `mayCarryProfile`),
    /// "clientInfo", "clientVersion", "os", "customInfo", in this order.
    static Params loadParams(const QUrl& url);
    /// The JSON text of the parameters, members in their order: what the
    /// feedback page is posted.
    static QByteArray jsonText(const Params& params);
    /// The same with "content" as the last member: what the form posts.
    static QByteArray body(Params params, const QString& content);

    bool isSending() const { return m_sending; }
    /// Posts the text; true when the service took it. A blank text is not
    /// sent (a toast asks for it); a failure toasts and leaves the text to
    /// the caller. A press while a post runs does nothing (false).
    QCoro::Task<bool> send(QString content);

Q_SIGNALS:
    void changed();

private:
    QUrl m_url;
    bool m_sending = false;
};

} // namespace zv
