#pragma once

// Header-only: it uses the net layer, so only the net and ui tests and the
// benchmarks include it.

#include "core/deployment_config.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "net/api/account_api.h"
#include "net/api/password_digest.h"
#include "net/api/register_form.h"
#include "net/login_data.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

namespace zv::test {

/// zelvik-server started on a data folder as a process of its own; the
/// deployment it writes points the client at it. The program is the one
/// ZELVIK_SERVER names unless another is given.
class ServerProcess final
{
public:
    explicit ServerProcess(QString folder, QString program = qEnvironmentVariable("ZELVIK_SERVER"))
        : m_folder(std::move(folder)), m_program(std::move(program))
    {
    }
    ~ServerProcess() { stop(); }
    Q_DISABLE_COPY_MOVE(ServerProcess)

    bool start()
    {
        if (m_program.isEmpty() || !QFile::exists(m_program)) {
            qWarning() << "no zelvik-server program at" << m_program;
            return false;
        }
        m_deploymentFile = QDir(m_folder).filePath(QStringLiteral("deployment.json"));
        QFile::remove(m_deploymentFile);
        m_output.clear();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(m_program, {QStringLiteral("--data"), QDir(m_folder).filePath(QStringLiteral("server")),
                                     QStringLiteral("--write-deployment"), m_deploymentFile});
        if (!m_process->waitForStarted(10000))
            return false;
        // The override is written once the service listens.
        for (int i = 0; i < 300 && !QFile::exists(m_deploymentFile); ++i) {
            if (m_process->state() != QProcess::Running) {
                qWarning() << m_process->readAllStandardError();
                return false;
            }
            QTest::qWait(20);
        }
        QFile file(m_deploymentFile);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        m_deployment = QJsonDocument::fromJson(file.readAll()).object();
        return !m_deployment.isEmpty();
    }

    /// Points the client at the service, with its signing values and its
    /// switches (plain http to loopback), whatever deployment was read before.
    void applyToClient() const
    {
        for (auto it = m_deployment.begin(); it != m_deployment.end(); ++it) {
            if (it->isString())
                DeploymentConfig::set(it.key(), it->toString());
            else if (it->isBool())
                DeploymentConfig::set(it.key(), it->toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        }
        ServerHostConfig::updateSelectHost(baseUrl());
        AbsRequest::dropSharedClient();
    }

    QString baseUrl() const { return m_deployment.value(QStringLiteral("api_host_main")).toString(); }
    /// What `applyToClient` sets: the deployment the service wrote.
    const QJsonObject& deployment() const { return m_deployment; }
    /// The service's process id; 0 while it does not run.
    qint64 processId() const { return m_process ? m_process->processId() : 0; }

    /// The code the service wrote to its console for the account; empty while none came.
    QString codeFor(const QString& account)
    {
        const QStringList codes = codesFor(account);
        return codes.isEmpty() ? QString() : codes.last();
    }

    /// Every code the service wrote to its console for the account, oldest first.
    QStringList codesFor(const QString& account)
    {
        if (m_process)
            m_output += QString::fromUtf8(m_process->readAllStandardOutput());
        const QRegularExpression line(QStringLiteral("Sign-in code for ") + QRegularExpression::escape(account) +
                                      QStringLiteral(": (\\d{6})"));
        QStringList codes;
        for (auto it = line.globalMatch(m_output); it.hasNext();)
            codes << it.next().captured(1);
        return codes;
    }

    /// Waits for the console line of the account's next code (after `known` codes).
    QString waitForCode(const QString& account, qsizetype known)
    {
        for (int i = 0; i < 250; ++i) {
            const QStringList codes = codesFor(account);
            if (codes.size() > known)
                return codes.last();
            QTest::qWait(20);
        }
        return QString();
    }

    /// Registers an account by e-mail code, the code taken from the console.
    std::optional<LoginData> signUp(const QString& email, const QString& password)
    {
        const AccountAPI api;
        const APIResult asked = QCoro::waitFor(api.getVerifyCode(email, AccountAPI::kCodeRegister));
        if (asked.ec != std::optional<int>(200)) {
            qWarning() << "the service refused a sign-up code for" << email << asked.ec.value_or(-1) << asked.json.value_or(QJsonObject());
            return std::nullopt;
        }
        const QString code = waitForCode(email, 0);
        const RegisterForm form{QStringLiteral("Ann"), 1, PasswordDigest::of(password), code, email, std::nullopt};
        const APIResult result = QCoro::waitFor(api.registerAccount(form));
        if (result.ec != std::optional<int>(200)) {
            qWarning() << "the service refused the sign-up of" << email << result.ec.value_or(-1) << result.json.value_or(QJsonObject());
            return std::nullopt;
        }
        return result.dataAs<LoginData>();
    }

    void stop()
    {
        if (!m_process)
            return;
        m_process->terminate();
        if (!m_process->waitForFinished(10000))
            m_process->kill();
        m_process->waitForFinished(5000);
        m_process.reset();
    }

    void killHard()
    {
        if (!m_process)
            return;
        m_process->kill(); // SIGKILL: nothing of the process runs any more
        m_process->waitForFinished(5000);
        m_process.reset();
    }

private:
    QString m_folder;
    QString m_program;
    QString m_deploymentFile;
    QJsonObject m_deployment;
    QString m_output;
    std::unique_ptr<QProcess> m_process;
};

} // namespace zv::test
