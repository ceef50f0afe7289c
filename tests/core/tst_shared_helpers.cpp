/*
 * Checks tuples, change notification, input validation, short amounts, download progress and the
 * lack of any effect of usage events, each through the helpers' public calls. The settings store
 * is opened once, before the first test, and stays the same for the whole run, so a setting
 * written by one test is still there for the next. Tests with a _data partner run once per row of
 * it. The last test works by comparison: it records the files and the settings, logs events,
 * waits, and then expects everything unchanged.
 */
#include "core/beauty_value.h"
#include "core/image_load_log.h"
#include "core/kv.h"
#include "core/log_event.h"
#include "core/pair.h"
#include "core/server_host_config.h"
#include "core/triple.h"
#include "core/user_api_configs.h"
#include "core/v_notifier.h"
#include "core/validate_input.h"
#include "core/zv_money_formatter.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "support/test_server.h"
#include "support/toast_recorder.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace zv;

namespace {

// Every file below the temporary home with its size and time of change.
QStringList filesOfHome()
{
    QStringList out;
    // Hidden files are included so that a dot file written somewhere below the home shows up too.
    // Folders are not listed, so a new empty folder makes no difference.
    QDirIterator it(test::TestEnvironment::home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        // Size and time of change are part of each entry, so a file rewritten in place differs
        // although its path stays the same.
        out << QStringLiteral("%1 %2 %3")
                   .arg(info.filePath())
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
    }
    // QDirIterator promises no order; without sorting, two equal snapshots could compare as
    // different.
    out.sort();
    return out;
}

QByteArray settingsFile()
{
    QFile file(KV::filePath());
    // A file that cannot be opened reads as an empty array, so a settings file missing both before
    // and after counts as unchanged.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestSharedHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        KV::initAt(zv::test::TestEnvironment::newFolder("shared_helpers"));
        ZVMoneyFormatter::initFromNative();
    }

    void tuples()
    {
        const Pair<int, double> p{2, 3.5};
        QCOMPARE(p.toString(), QStringLiteral("first=2;second=3.5"));
        // The extra parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        QCOMPARE((Pair<QString, int>{"a", 1}).toString(), QStringLiteral("first=a;second=1"));
        QVERIFY((p == Pair<int, double>{2, 3.5}));
        const Triple<QString, QString, int> t{"label", "12.00", 3};
        QCOMPARE(t.third, 3);
    }

    void notifier()
    {
        VNotifier<int> n(1);
        QStringList calls;
        // Adding a listener does not call it, as the first check of calls shows. The lambda reads
        // the value when it is called, so "a2" also proves that the new value is stored before
        // listeners run.
        const auto a = n.addListener([&] { calls << QStringLiteral("a%1").arg(n.value()); });
        n.addListener([&] { calls << QStringLiteral("b%1").arg(n.value()); });

        n.setValue(1); // equal: nothing
        QCOMPARE(calls, QStringList());
        n.setValue(2);
        QCOMPARE(calls, (QStringList{"a2", "b2"}));

        calls.clear();
        n.update(2, true); // forced: once per listener although equal
        QCOMPARE(calls, (QStringList{"a2", "b2"}));

        calls.clear();
        n.update(3, false, false); // silent store
        QCOMPARE(n.value(), 3);
        QCOMPARE(calls, QStringList());
        // The comparison is made with the silently stored 3, so a silent change is not announced
        // later by setting the same value again.
        n.update(3); // equal: nothing
        QCOMPARE(calls, QStringList());

        n.removeListener(a);
        n.setValue(4);
        QCOMPARE(calls, (QStringList{"b4"}));
    }

    void notifierListenerRemovesItself()
    {
        VNotifier<QString> n;
        int first = 0, second = 0;
        // Declared before the lambda, which captures it by reference and reads the real id only
        // when notified, after addListener has returned it.
        VNotifier<QString>::ListenerId self = 0;
        self = n.addListener([&] {
            ++first;
            // The list changes while the notifier is going through it. The second listener must
            // still be reached in that same round, hence its count of 2 against 1 for the first.
            n.removeListener(self);
        });
        n.addListener([&] { ++second; });
        n.setValue(QStringLiteral("x"));
        n.setValue(QStringLiteral("y"));
        QCOMPARE(first, 1);
        QCOMPARE(second, 2);
    }

    void validation_data()
    {
        // Optional texts keep a missing text apart from an empty one; in the expected column, no
        // value means that the input is accepted.
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<std::optional<QString>>("emptyMessage");
        QTest::addColumn<std::optional<QString>>("expected");
        using S = std::optional<QString>;
        QTest::newRow("missing with empty message") << S() << S("empty") << S("empty");
        QTest::newRow("empty with empty message") << S("") << S("empty") << S("empty");
        QTest::newRow("spaces with empty message") << S("   ") << S("empty") << S("empty");
        QTest::newRow("spaces without empty message") << S("   ") << S() << S();
        QTest::newRow("missing without empty message") << S() << S() << S();
        QTest::newRow("exactly the limit") << S("12345") << S("empty") << S();
        // Nine characters as typed, five after trimming, so the limit applies to the trimmed text.
        QTest::newRow("limit after trimming") << S("  12345  ") << S() << S();
        QTest::newRow("one over the limit") << S("123456") << S("empty") << S("long");
        // Five characters but fifteen bytes in UTF-8; a limit counted in bytes would refuse it.
        QTest::newRow("wide characters count once") << S("账本名称长") << S() << S();
    }

    void validation()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(std::optional<QString>, emptyMessage);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(validateInput(text, emptyMessage, QStringLiteral("long"), 5), expected);
    }

    void compactAmounts_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("thousands");
        QTest::addColumn<QString>("expected");
        // Zero keeps its two decimals, while other whole amounts such as 999 lose them.
        QTest::newRow("zero") << 0.0 << false << "0.00";
        QTest::newRow("below a thousand whole") << 999.0 << false << "999";
        QTest::newRow("below a thousand fraction") << 999.5 << false << "999.50";
        QTest::newRow("a thousand") << 1000.0 << false << "1K";
        // The size without the sign picks the unit: -1500 / 1000 gives -1.50 and the sign stays in
        // front.
        QTest::newRow("negative thousands") << -1500.0 << false << "-1.50K";
        QTest::newRow("millions") << 2500000.0 << false << "2.50M";
        // Millions remain the unit here: 1234000000 / 1000000 = 1234, which is grouped only if the
        // switch is on.
        QTest::newRow("billions grouped") << 1234000000.0 << true << "1,234M";
        QTest::newRow("billions plain") << 1234000000.0 << false << "1234M";
    }

    void compactAmounts()
    {
        QFETCH(double, amount);
        QFETCH(bool, thousands);
        QFETCH(QString, expected);
        // Set for each row, because the switch would otherwise keep the value of the row before.
        UserApiConfigs::_save(QStringLiteral("thousands"), thousands ? 1 : 0);
        QCOMPARE(beautyValue(amount), expected);
    }

    void imageLoadLog()
    {
        // Must exist before the log, which takes its start time from the clock when it is
        // constructed.
        zv::test::FakeClock clock(1000);
        ImageLoadLog log(QStringLiteral("img.example"), QStringLiteral("https://img.example/a.png"));
        QCOMPARE(log.startTime(), qint64(1000));
        QVERIFY(log.progress().isEmpty());

        log.addProgress(std::nullopt, 100);
        // A total of 0 gives the fraction 0.0 instead of a division by zero.
        log.addProgress(0, 100);
        log.addProgress(1000, 425);
        QVERIFY(!log.isFinished());
        clock.advanceMs(250);
        log.addProgress(1000, 1000);
        QVERIFY(log.isFinished());
        // 1000 + 250: the end is the moment at which the received bytes reach the total.
        QCOMPARE(log.endTime(), std::optional<qint64>(1250));
        log.addProgress(1000, 1000); // after completion: ignored
        QCOMPARE(log.progress().size(), 4);

        QCOMPARE(log.progress().at(0).toString(), QStringLiteral("percent=0.00%; download: 100; total: --"));
        QCOMPARE(log.progress().at(1).fraction, 0.0);
        QCOMPARE(log.progress().at(2).toString(),
                 QStringLiteral("percent=42.50%; download: 425; total: 1000"));
        QCOMPARE(log.progress().at(3).toString(),
                 QStringLiteral("percent=100.00%; download: 1000; total: 1000"));
    }

    void usageEventsAreIgnored()
    {
        // Where a collector would send them: the server of the current route.
        test::TestServer server;
        server.setCheckSignature(false);
        QVERIFY(server.start());
        ServerHostConfig::updateSelectHost(server.baseUrl());
        // Writes pending changes out before the snapshot; otherwise the route chosen above could
        // reach the file later and look like the work of logEvent.
        QVERIFY(KV::flush());
        test::ToastRecorder toasts;
        const QStringList filesBefore = filesOfHome();
        const QByteArray settingsBefore = settingsFile();

        logEvent(QStringLiteral("ShareYearCard"), {{"type", "save"}, {"theme", "1"}});
        logEvent(QStringLiteral("open_changelog"));
        logEvent(QStringLiteral("RefreshExpiredBook"));
        // Anything sent or written behind would happen within these turns of the loop.
        QTest::qWait(200);

        QCOMPARE(server.requestCount(), 0);
        // A setting changed only in memory would reach the file here and so show in the
        // comparison.
        QVERIFY(KV::flush());
        QCOMPARE(settingsFile(), settingsBefore);
        QCOMPARE(filesOfHome(), filesBefore);
        QCOMPARE(toasts.messages.size(), 0);
        ServerHostConfig::updateSelectHost(QString());
    }
};

ZV_TEST_MAIN(TestSharedHelpers)
#include "tst_shared_helpers.moc"
