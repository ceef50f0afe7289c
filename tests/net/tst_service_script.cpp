// The local service as ./run.sh shares it between profiles
// (scripts/zelvik-service.sh over the zelvik-server program): it runs while
// any app uses it, and each terminal prints the codes of its own app.

#include "core/configs.h"
#include "core/deployment_config.h"
#include "core/kv.h"
#include "core/server_host_config.h"
#include "net/abs_request.h"
#include "net/api/account_api.h"
#include "support/api_test_fixture.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QUrl>

#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

// Empty when the variable is not set; initTestCase then stops the run, as no file has an empty
// name.
QString scriptPath()
{
    return qEnvironmentVariable("ZELVIK_SERVICE_SCRIPT");
}

QString serverProgram()
{
    return qEnvironmentVariable("ZELVIK_SERVER");
}

/// Runs one command of the script and waits for it; its standard output.
QString runScript(const QStringList& args, int* exitCode = nullptr)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::SeparateChannels);
    script.start(QStringLiteral("bash"), QStringList{scriptPath()} + args);
    // A command that hangs is killed after a minute. It then counts as crashed and reports -1
    // below, so a timeout can't pass for success. Standard error is merely logged, which keeps the
    // returned text to what the script prints as its result.
    if (!script.waitForFinished(60000)) {
        script.kill();
        script.waitForFinished();
    }
    if (exitCode)
        *exitCode = script.exitStatus() == QProcess::NormalExit ? script.exitCode() : -1;
    const QByteArray said = script.readAllStandardError();
    if (!said.isEmpty())
        qInfo().noquote() << "zelvik-service.sh:" << QString::fromUtf8(said).trimmed();
    return QString::fromUtf8(script.readAllStandardOutput()).trimmed();
}

// Tries just the TCP connection and sends no request, so it tells whether something listens on the
// port, not whether it works.
bool answers(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(2000);
}

/// A process standing for one ./run.sh (a profile's terminal).
class User final
{
public:
    User()
    {
        // The script is given this process's id as its user, so the process has to outlive the
        // test; ten minutes is the upper bound. Waiting for the start makes sure pid() has a real
        // id to give.
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        m_process.waitForStarted();
    }
    ~User() { end(); }
    Q_DISABLE_COPY_MOVE(User)

    QString pid() const { return QString::number(m_process.processId()); }
    /// Ends without leaving, as a killed terminal does.
    void end()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        // The wait also reaps the process. Without it the dead child could linger under its id and
        // still look present to whoever checks for it.
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
};

/// One profile's code printer, as ./run.sh starts it beside its app.
class CodePrinter final
{
public:
    CodePrinter(const QString& serverDir, const QString& appData, const User& user)
    {
        m_process.start(QStringLiteral("bash"),
                        {scriptPath(), QStringLiteral("codes"), serverDir, appData, user.pid()});
        m_process.waitForStarted();
    }
    ~CodePrinter()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    Q_DISABLE_COPY_MOVE(CodePrinter)

    QString printed()
    {
        // Reading empties the process's buffer, so the text is gathered in m_printed. The checks
        // below call this many times, and each has to see everything printed so far.
        m_printed += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_printed;
    }

private:
    QProcess m_process;
    QString m_printed;
};

} // namespace

class TestServiceScript : public QObject
{
    Q_OBJECT

private:
    QString m_dir;

    // Gives the path the script prints, the deployment file that points an app at the service, or
    // an empty string when the command fails.
    QString attach(const User& user)
    {
        int code = -1;
        const QString override =
            runScript({QStringLiteral("attach"), serverProgram(), m_dir, user.pid()}, &code);
        return code == 0 ? override : QString();
    }
    void leave(const User& user) { runScript({QStringLiteral("leave"), m_dir, user.pid()}); }

    static quint16 portOf(const QString& override)
    {
        QFile file(override);
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QJsonObject deployment = QJsonDocument::fromJson(file.readAll()).object();
        return quint16(QUrl(deployment.value(QStringLiteral("api_host_main")).toString()).port());
    }

    // Finds out by trying to take the service's own lock: if that fails at once, someone holds it.
    // A lock taken here is given back straight away so that it doesn't stand in the way of a later
    // start.
    bool serviceRuns() const
    {
        QLockFile lock(QDir(m_dir).filePath(QStringLiteral("zelvik-server.lock")));
        // Turns off ageing. By default a lock older than 30 seconds may be taken for abandoned,
        // and a service running longer than that would seem to be gone.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return true;
        lock.unlock();
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFile::exists(serverProgram()), "ZELVIK_SERVER names no zelvik-server program");
        QVERIFY2(QFile::exists(scriptPath()), "ZELVIK_SERVICE_SCRIPT names no script");
    }
    void init()
    {
        m_dir = QDir(TestEnvironment::newFolder(QStringLiteral("shared"))).filePath(QStringLiteral("server"));
    }
    void cleanup()
    {
        // Whatever a failed test left running: no user is left, so a leave stops it.
        User gone;
        // With the process ended, QProcess reports 0 as its id, so the leave below names no live
        // user.
        gone.end();
        leave(gone);
    }

    void serviceRunsWhileAnyAppUsesIt()
    {
        User first;
        User second;
        const QString override = attach(first);
        QVERIFY(!override.isEmpty());
        const quint16 port = portOf(override);
        QVERIFY(port > 0);
        QVERIFY(answers(port));
        // The second profile joins the running service.
        QCOMPARE(attach(second), override);
        // The same file with the same port shows that the second attach did not put a new service
        // in place of the first.
        QCOMPARE(portOf(override), port);

        // The first app closes: the second still has its service.
        leave(first);
        QVERIFY(serviceRuns());
        QVERIFY(answers(port));
        // The last one closes: the service goes with it.
        leave(second);
        // Checked without retrying, so leave has to return only after the service has let go of
        // its lock and port.
        QVERIFY(!serviceRuns());
        QVERIFY(!answers(port));
    }

    // The killed user sends no leave, so when the first one leaves, the script has to notice by
    // itself that the other process is gone. Were it still counted, the service would go on
    // running.
    void userEndedWithoutLeavingNoLongerCounts()
    {
        User first;
        User killed;
        QVERIFY(!attach(first).isEmpty());
        QVERIFY(!attach(killed).isEmpty());
        killed.end();
        leave(first);
        QVERIFY(!serviceRuns());
    }

    void eachTerminalPrintsItsOwnAppsCodes()
    {
        User user;
        const QString override = attach(user);
        QVERIFY(!override.isEmpty());
        ApiTestFixture client;
        QFile file(override);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject deployment = QJsonDocument::fromJson(file.readAll()).object();
        // Points this process's client at the shared service by taking over the text entries of
        // the deployment file; entries of other types are passed over.
        for (auto it = deployment.begin(); it != deployment.end(); ++it) {
            if (it->isString())
                DeploymentConfig::set(it.key(), it->toString());
        }

        // Two profiles, each its own data folder and so its own device id.
        const QString first = TestEnvironment::newFolder(QStringLiteral("first"));
        const QString second = TestEnvironment::newFolder(QStringLiteral("second"));
        // Both printers get the same service folder and the same user, so the app data folder is
        // all that can tell their codes apart.
        CodePrinter firstTerminal(m_dir, first, user);
        CodePrinter secondTerminal(m_dir, second, user);
        QTest::qWait(300);
        // Turns this process into the app of another profile. The store is switched first and the
        // caches dropped after it, so the device id comes from the new folder; flushing puts it on
        // disk before the code is asked for. Hosts and the shared client are renewed too, so
        // nothing carries over from the profile before. A failed check leaves just this lambda,
        // not the test.
        const auto askAs = [&](const QString& folder, const QString& mail) {
            KV::initAt(folder);
            Configs::resetCaches();
            QVERIFY(!Configs::getDeviceID().isEmpty());
            QVERIFY(KV::flush());
            ServerHostConfig::clearCaches();
            ServerHostConfig::updateSelectHost(deployment.value(QStringLiteral("api_host_main")).toString());
            AbsRequest::dropSharedClient();
            const APIResult asked =
                QCoro::waitFor(AccountAPI().getVerifyCode(mail, AccountAPI::kCodeRegister));
            QCOMPARE(asked.ec, std::optional<int>(200));
        };
        // Asked in the opposite order to the one the printers were started in, so codes handed out
        // by order would end up in the wrong terminal.
        askAs(second, QStringLiteral("second@example.com"));
        askAs(first, QStringLiteral("first@example.com"));

        QTRY_VERIFY_WITH_TIMEOUT(firstTerminal.printed().contains(QStringLiteral("first@example.com")),
                                 15000);
        QTRY_VERIFY_WITH_TIMEOUT(secondTerminal.printed().contains(QStringLiteral("second@example.com")),
                                 15000);
        // Both codes have arrived by now. The extra half second gives a code sent to the wrong
        // terminal time to show up before its absence is checked.
        QTest::qWait(500);
        QVERIFY2(!firstTerminal.printed().contains(QStringLiteral("second@")),
                 qPrintable(firstTerminal.printed()));
        QVERIFY2(!secondTerminal.printed().contains(QStringLiteral("first@")),
                 qPrintable(secondTerminal.printed()));
        // The multiline option lets ^ and $ match at line ends, so the sentence has to fill a line
        // of its own wherever it stands in the output.
        QVERIFY(firstTerminal.printed().contains(
            QRegularExpression(QStringLiteral("^Sign-in code for first@example\\.com: \\d{6}$"),
                               QRegularExpression::MultilineOption)));
        leave(user);
    }
};

ZV_TEST_MAIN(TestServiceScript)
#include "tst_service_script.moc"
