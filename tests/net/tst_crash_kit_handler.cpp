/*
 * Drives crash reporting end to end: an error enters through a throwing task or a direct
 * reportError call, passes the installed CrashKitHandler, and arrives as a client/log request that
 * the tests read back from the fixture's server. Uploads run asynchronously, so the tests wait
 * with QTRY macros and watch pendingUploads. The server's reply feeds back into a crash switch in
 * ApiConfigs, which decides whether later errors are posted. The ErrorCatcher instance and that
 * switch are not members of the test class, so init and cleanup install and remove the handler
 * around every test.
 */
#include "core/api_configs.h"
#include "core/package_utils.h"
#include "net/catcher/app_error_white_list.h"
#include "net/catcher/crash_kit_handler.h"
#include "net/catcher/error_catcher.h"
#include "net/catcher/start_task.h"
#include "net/client_api.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/test_main.h"

#include <QCoroTimer>
#include <QJsonObject>
#include <stdexcept>

// Lets a ServerReply travel as a column value through QTest::addColumn and QFETCH in
// replySetsTheCrashSwitch.
Q_DECLARE_METATYPE(zv::server::ServerReply)

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Fails only after a real suspension, so the exception surfaces from the event loop and not inside
// the startTask call. The flag behind reached is written after the wait, so it has to outlive the
// task.
QCoro::Task<void> failingTask(bool* reached = nullptr)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    if (reached)
        *reached = true;
    throw std::runtime_error("task failed after a wait");
}

const QString kHeader =
    QStringLiteral("============================== CATCHER LOG ==============================\r\n");

} // namespace

class TestCrashKitHandler : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ApiTestFixture> f;
    // Moves time by hand, so the window for repeated reports can be tested to the millisecond
    // without sleeping.
    std::unique_ptr<FakeClock> clock;

    // Counts from zero in each test, because init builds a new fixture with its own server.
    int logPosts() const { return f->server.requestsTo(QStringLiteral("client/log")).size(); }

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ApiTestFixture>();
        QVERIFY(f->started);
        clock = std::make_unique<FakeClock>(QDateTime::currentMSecsSinceEpoch());
        ErrorCatcher::instance().setHandler(std::make_unique<CrashKitHandler>());
        // The default reply keeps the crash switch on; a test that wants it off replaces this
        // reply before reporting.
        f->server.setReply("client", "log", ServerReply::ok(QJsonObject{{"enable", 1}}));
    }
    void cleanup()
    {
        // An upload still under way needs the fixture's server, so it must finish before anything
        // is torn down.
        QTRY_COMPARE(CrashKitHandler::pendingUploads(), 0);
        // The catcher instance outlives the test, so the handler is taken out before the clock and
        // the server go away.
        ErrorCatcher::instance().setHandler(nullptr);
        clock.reset();
        f.reset();
    }

    void uploadLogFields_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("signed out") << false << "boom" << QStringList{"did", "v"};
        // Signing in appends uid and fr after the log fields. The list comparison also fixes their
        // order.
        QTest::newRow("signed in") << true << "boom" << QStringList{"did", "v", "uid", "fr"};
        // An empty text leaves v out of the request altogether. The later comparison of field v
        // with the text still holds, since a missing field reads as an empty string.
        QTest::newRow("empty text") << false << "" << QStringList{"did"};
    }
    void uploadLogFields()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, text);
        QFETCH(QStringList, fields);
        if (signedIn)
            f->signIn("u77", "token-of-u77");
        const APIResult r = QCoro::waitFor(ClientAPI::uploadLog(QStringLiteral("open_xhs"), text));
        QCOMPARE(r.ec, 200);
        const ServerRequest got = f->server.lastRequest();
        QCOMPARE(got.rejection, QString());
        QCOMPARE(got.path, QStringLiteral("client/log"));
        QCOMPARE(got.fieldNames(), fields);
        QCOMPARE(got.field("did"), QStringLiteral("open_xhs"));
        QCOMPARE(got.field("v"), text);
        if (signedIn)
            QCOMPARE(got.field("uid"), QStringLiteral("u77"));
    }

    // A message in a successful reply reaches the user as a toast, even for a log upload.
    void serverMessageIsShown()
    {
        f->server.setReply("client", "log", ServerReply::ok({}, QStringLiteral("thanks")));
        QCoro::waitFor(ClientAPI::uploadLog(QStringLiteral("x"), QStringLiteral("y")));
        QCOMPARE(f->toasts.texts(), QStringList{"thanks"});
    }

    void thrownErrorIsPosted()
    {
        // With the switch off the thrown error would be caught but not posted, and the wait below
        // would time out.
        ApiConfigs::updateCrashKit(true);
        // Nobody awaits this task, so its exception can only become visible through the report.
        startTask(failingTask());
        QTRY_COMPARE(logPosts(), 1);
        const ServerRequest got = f->server.lastRequest();
        QCOMPARE(got.field("did"), QStringLiteral("AppErrorLog"));
        const QString v = got.field("v");
        // On failure the first 120 characters of the text are printed, enough to show what stood
        // in place of the header.
        QVERIFY2(v.startsWith(kHeader), qPrintable(v.left(120)));
        QVERIFY(v.contains(QStringLiteral("\r\n version: 4.1.1\r\n")));
        QVERIFY(v.contains(QStringLiteral("\r\n buildNumber: 1260\r\n")));
        QVERIFY(v.contains(QStringLiteral(
            "---------- ERROR ----------\r\nstd::runtime_error: task failed after a wait\r\n")));
        QVERIFY(v.contains(QStringLiteral("------- STACK TRACE -------\r\n")));
        QVERIFY(v.endsWith(QString(70, '=') + QStringLiteral("\r\n")));
    }

    // A successful reply turns the switch on when enable is 1 or absent, and off for the other
    // values tried, 0 and 2. A refusal or an unreadable reply leaves it as it was. In the success
    // rows the switch starts at the opposite value, so a reply that had no effect would be
    // noticed.
    void replySetsTheCrashSwitch_data()
    {
        QTest::addColumn<ServerReply>("reply");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::newRow("enable 0 turns off") << ServerReply::ok(QJsonObject{{"enable", 0}}) << true << false;
        QTest::newRow("enable 2 turns off") << ServerReply::ok(QJsonObject{{"enable", 2}}) << true << false;
        QTest::newRow("enable missing turns on") << ServerReply::ok(QJsonObject{}) << false << true;
        QTest::newRow("no data turns on") << ServerReply::okWithoutData() << false << true;
        QTest::newRow("enable 1 turns on") << ServerReply::ok(QJsonObject{{"enable", 1}}) << false << true;
        QTest::newRow("refusal leaves it on") << ServerReply::error(500, "no") << true << true;
        QTest::newRow("refusal leaves it off") << ServerReply::error(500, "no") << false << false;
        QTest::newRow("broken reply leaves it") << ServerReply::raw(502, "bad gateway") << true << true;
    }
    void replySetsTheCrashSwitch()
    {
        QFETCH(ServerReply, reply);
        QFETCH(bool, before);
        QFETCH(bool, after);
        ApiConfigs::updateCrashKit(before);
        f->server.setReply("client", "log", reply);
        // This direct call posts even while the switch is off; otherwise the rows that start with
        // false could never end with true. The switch is therefore applied earlier, on the way
        // from a report to the upload.
        QCoro::waitFor(CrashKitHandler::uploadLog(QStringLiteral("AppErrorLog"), QStringLiteral("x")));
        QCOMPARE(ApiConfigs::isCrashKitEnabled(), after);
    }

    void switchedOffReportingPostsNothing()
    {
        ApiConfigs::updateCrashKit(true);
        f->server.setReply("client", "log", ServerReply::ok(QJsonObject{{"enable", 0}}));
        ErrorCatcher::instance().reportError(QStringLiteral("first"), QStringLiteral("#0 a"));
        QTRY_COMPARE(logPosts(), 1);
        QTRY_VERIFY(!ApiConfigs::isCrashKitEnabled());
        // The first upload has to be finished, or the zero checked after the second report could
        // not be told apart from a leftover.
        QTRY_COMPARE(CrashKitHandler::pendingUploads(), 0);

        // Moves well past the 3 second window, so the second report cannot be held back as a
        // repeat.
        clock->advanceMs(10000);
        // A true result means the report was accepted as new, not that it was posted.
        QVERIFY(ErrorCatcher::instance().reportError(QStringLiteral("second"), QStringLiteral("#0 b")));
        QCOMPARE(CrashKitHandler::pendingUploads(), 0); // a post would be under way by now
        bool reached = false;
        startTask(failingTask(&reached));
        QTRY_VERIFY(reached); // the task threw and was reported in the same step
        QCOMPARE(CrashKitHandler::pendingUploads(), 0);
        QCOMPARE(logPosts(), 1);
    }

    // A report is compared with the last accepted one alone. After 2999 ms the same text is still
    // dropped, after 3000 ms it passes again.
    void sameReportWithin3sIsDropped()
    {
        ErrorCatcher& c = ErrorCatcher::instance();
        QVERIFY(c.reportError(QStringLiteral("e"), QStringLiteral("#0 x")));
        clock->advanceMs(2999);
        QVERIFY(!c.reportError(QStringLiteral("e"), QStringLiteral("#0 x")));
        QVERIFY(c.reportError(QStringLiteral("other"), QStringLiteral("#0 x")));
        QVERIFY(c.reportError(QStringLiteral("e"), QStringLiteral("#0 x"))); // the last one was "other"
        clock->advanceMs(3000);
        QVERIFY(c.reportError(QStringLiteral("e"), QStringLiteral("#0 x")));
        // Accepted are e, other, e and e, which makes four posts; the dropped repeat adds none.
        QTRY_COMPARE(logPosts(), 4);
    }

    void whiteListedErrorIsNotPosted_data()
    {
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("ignored");
        // The rows come from the list itself, so a newly added prefix is covered without touching
        // this test.
        for (const QString& p : AppErrorWhiteList::prefixes())
            QTest::newRow(qPrintable(p)) << p + QStringLiteral("something overflowed") << true;
        QTest::newRow("plain error") << "std::logic_error: x" << false;
        // A match counts only at the start of the text, so this error is still posted.
        QTest::newRow("prefix inside") << "error: QLayout: x" << false;
    }
    void whiteListedErrorIsNotPosted()
    {
        QFETCH(QString, error);
        QFETCH(bool, ignored);
        QCOMPARE(AppErrorWhiteList::shouldIgnore(error), ignored);
        ErrorCatcher::instance().reportError(error, QStringLiteral("#0 y"));
        // An accepted upload is already counted when reportError returns, so zero here means that
        // none was started, not that it is late.
        QCOMPARE(CrashKitHandler::pendingUploads(), ignored ? 0 : 1);
        QTRY_COMPARE(CrashKitHandler::pendingUploads(), 0);
        QCOMPARE(logPosts(), ignored ? 0 : 1);
    }

    void reportNeverCarriesTheToken()
    {
        // Signing in makes the token known to the app, which is what allows it to be found and
        // replaced by <token> in an error text.
        f->signIn("u5", "secret-token-123456");
        ErrorCatcher::instance().reportError(QStringLiteral("request with utoken secret-token-123456 failed"),
                                             QStringLiteral("#0 z"));
        QTRY_COMPARE(logPosts(), 1);
        const QString v = f->server.lastRequest().field("v");
        QVERIFY(!v.contains(QStringLiteral("secret-token-123456")));
        QVERIFY(v.contains(QStringLiteral("request with utoken <token> failed")));
    }

    void reportText()
    {
        CatcherReport r;
        r.error = QStringLiteral("E");
        // Line feeds become CR LF in the report, and the one at the end shows up as an additional
        // blank line.
        r.stackTrace = QStringLiteral("#0 a\n#1 b\n");
        r.dateTime = QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 123));
        // The microseconds follow the milliseconds directly: 123 and 456 print as .123456.
        r.microseconds = 456;
        r.deviceParameters = {{"os", "Linux"}, {"cpu", "x86_64"}};
        // buildNumber 1 is overwritten in place with the app's own 1260, appName stays, and the
        // absent version is added at the end.
        r.applicationParameters = {{"buildNumber", 1}, {"appName", "Z"}};
        const QString expected = kHeader +
                                 QStringLiteral(" Crash occured on 2024-03-05 08:09:10.123456\r\n"
                                                "------- DEVICE INFO -------\r\n"
                                                " os: Linux\r\n"
                                                " cpu: x86_64\r\n"
                                                "\r\n"
                                                "------- APP INFO -------\r\n"
                                                " buildNumber: 1260\r\n"
                                                " appName: Z\r\n"
                                                " version: 4.1.1\r\n"
                                                "\r\n"
                                                "---------- ERROR ----------\r\n"
                                                "E\r\n"
                                                "------- STACK TRACE -------\r\n"
                                                "#0 a\r\n"
                                                "#1 b\r\n"
                                                "\r\n" // the stack's final line feed
                                                "\r\n") +
                                 QString(70, '=') + QStringLiteral("\r\n");
        QCOMPARE(CrashKitHandler::buildReportText(r), expected);

        const auto params = CrashKitHandler::getApplicationParameters(r);
        // The replaced value stays an integer and does not turn into text.
        QCOMPARE(params[0].second.typeId(), QMetaType::Int);
        QCOMPARE(params[0].second.toInt(), 1260);
    }

    void timeFormat_data()
    {
        QTest::addColumn<int>("micros");
        QTest::addColumn<QString>("expected");
        // Zero microseconds print nothing, while 45 is padded to three digits: .007 becomes
        // .007045.
        QTest::newRow("no microseconds") << 0 << "2024-03-05 08:09:10.007";
        QTest::newRow("microseconds") << 45 << "2024-03-05 08:09:10.007045";
    }
    void timeFormat()
    {
        QFETCH(int, micros);
        QFETCH(QString, expected);
        QCOMPARE(CrashKitHandler::formatTime(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10, 7)), micros),
                 expected);
    }

    // Standard exceptions yield type and message, a thrown QString is used as it is, and other
    // types are only named. A null pointer stands for termination without an exception.
    void describeExceptions()
    {
        QCOMPARE(ErrorCatcher::describe(std::make_exception_ptr(std::out_of_range("idx"))),
                 QStringLiteral("std::out_of_range: idx"));
        QCOMPARE(ErrorCatcher::describe(std::make_exception_ptr(QStringLiteral("text"))),
                 QStringLiteral("text"));
        QCOMPARE(ErrorCatcher::describe(std::make_exception_ptr(42)),
                 QStringLiteral("unknown exception of type int"));
        QCOMPARE(ErrorCatcher::describe(nullptr),
                 QStringLiteral("terminate called without an active exception"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output must be included after it, or
// the meta-object code would not be linked.
ZV_TEST_MAIN(TestCrashKitHandler)
#include "tst_crash_kit_handler.moc"
