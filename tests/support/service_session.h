#pragma once

// Header-only: it uses the net layer, so only tests of net and the layers
// above include it.

#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "net/api/account_api.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/common_request.h"
#include "net/login_data.h"
#include "net/net_hooks.h"
#include "server/local_server.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"

#include <QDir>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <memory>

namespace zv::test {

/// A user of the service as a test holds it: the id, the login token and
/// the account name it signed up with.
struct ServiceUser : ServiceCaller
{
    QString account;
};

/// The local service in this process on a data folder, driven through the
/// client's own request envelope as any number of users: sign-ups by the
/// code the service "sends", posts as whichever user the test acts as, and
/// restarts on the same folder.
class ServiceSession final
{
public:
    explicit ServiceSession(QString folder) : m_folder(std::move(folder)) {}
    ~ServiceSession() { stop(); }
    Q_DISABLE_COPY_MOVE(ServiceSession)

    /// Starts the service and points the client at it; false with `error()` when it cannot start.
    bool start()
    {
        m_server = std::make_unique<server::LocalServer>();
        m_server->onCodeSent = [this](const QString& account, const QString& code) { m_codes[account] = code; };
        if (!m_server->start(m_folder))
            return false;
        pointClientAt(*m_server);
        return true;
    }
    void stop()
    {
        AbsRequest::dropSharedClient();
        m_server.reset();
    }
    bool restart()
    {
        stop();
        return start();
    }
    QString error() const { return m_server ? m_server->error() : QString(); }
    server::LocalServer& service() { return *m_server; }
    QString folder() const { return m_folder; }

    /// The last code the service sent to the account; empty when none came.
    QString codeFor(const QString& account) const { return m_codes.value(account); }

    /// Registers a user by an e-mail code and acts as it; an empty user when that fails.
    ServiceUser signUp(const QString& mail, const QString& name = QStringLiteral("N"),
                       const QString& password = QStringLiteral("pw"))
    {
        signOut();
        if (QCoro::waitFor(AccountAPI().getVerifyCode(mail, AccountAPI::kCodeRegister)).ec !=
            std::optional<int>(200))
            return {};
        const RegisterForm form{name, 1, PasswordDigest::of(password), m_codes.value(mail), mail, std::nullopt};
        const APIResult result = QCoro::waitFor(AccountAPI().registerAccount(form));
        if (result.ec != std::optional<int>(200))
            return {};
        const LoginData login = result.dataAs<LoginData>();
        ServiceUser user{{login.user->id, *login.token}, mail};
        actAs(user);
        return user;
    }

    static void actAs(const ServiceCaller& user) { test::actAs(user); }
    static void signOut()
    {
        CoreHooks::userId = [] { return QString(); };
        NetHooks::userToken = [] { return std::optional<QString>(); };
    }

    /// Posts one action as the user acted as, and waits for its answer.
    static APIResult post(const QString& controller, const QString& action,
                          const QList<QPair<QString, QString>>& fields)
    {
        CommonRequest r;
        r.path(controller, action);
        for (const auto& f : fields)
            r.param(f.first, f.second);
        return ApiTestFixture::run(r);
    }

    /// One multipart upload to the service's file storage, as the app's
    /// uploader sends it; the HTTP status.
    int upload(const QString& token, const QString& key, const QByteArray& bytes) const
    {
        QNetworkAccessManager nam;
        auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] :
             QList<QPair<QByteArray, QByteArray>>{{"token", token.toUtf8()}, {"key", key.toUtf8()}, {"file", bytes}}) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           "form-data; name=\"" + name + "\"" + (name == "file" ? "; filename=\"f.csv\"" : ""));
            part.setBody(value);
            form->append(part);
        }
        const QString host = m_server->deployment().value(QStringLiteral("upload_host")).toString();
        std::unique_ptr<QNetworkReply> reply(nam.post(QNetworkRequest(QUrl(host)), form));
        form->setParent(reply.get());
        QTest::qWaitFor([&] { return reply->isFinished(); }, 20000);
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    /// Uploads `csv` as the import file of the user acted as: its key, empty
    /// when the upload was refused.
    QString uploadImportFile(const ServiceUser& user, const QByteArray& csv) const
    {
        const QString key = _generateUploadFileKey(QStringLiteral("importfile/"));
        const APIResult token = post("common", "uploadtoken", {{"uid", user.id}, {"dt", "3"}, {"location", ""}});
        if (!token.json || upload(token.json->value("v").toString(), key, csv) != 200)
            return {};
        return key;
    }
    /// Uploads and submits `csv` into the default book of the user acted as.
    APIResult submitImport(const ServiceUser& user, const QByteArray& csv) const
    {
        const QString key = uploadImportFile(user, csv);
        if (key.isEmpty())
            return {};
        return post("import", "submitfile",
                    {{"uid", user.id}, {"v", key}, {"pt", "1"}, {"filename", "f.csv"}, {"bookid", "-1"}});
    }

    static QString json(const QJsonObject& o)
    {
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    }
    static QString json(const QJsonArray& a)
    {
        return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
    }

private:
    QString m_folder;
    std::unique_ptr<server::LocalServer> m_server;
    QHash<QString, QString> m_codes;
};

} // namespace zv::test
