// The user's journeys through the app and its service as one whole: the
// zelvik-server program on its own data folder, and devices that are the
// application itself (its start-up services, screens' states, DAOs and
// synchroniser) in processes of their own, each on its own data folder; a
// restart is a new process on the same folder. The checks are what the
// user sees: balances, book lists, bills, members, budgets.

#include "model/asset.h"
#include "model/bill.h"
#include "model/book.h"
#include "support/server_process.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <functional>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

/// One device: the journey's device program on a home folder of its own,
/// taking steps and answering with what its user sees.
class Device final
{
public:
    Device(QString home, QString deployment) : m_home(std::move(home)), m_deployment(std::move(deployment)) {}
    // A device that goes out of scope after a failed check is still asked to quit, and killed if
    // it does not. After an explicit stop() this second call finds no process and does nothing.
    ~Device() { stop(); }
    Q_DISABLE_COPY_MOVE(Device)

    bool start()
    {
        m_process = std::make_unique<QProcess>();
        // Answers are read line by line from standard output, so what the device writes to
        // standard error has to stay apart from them; stop() and readLine() print it when
        // something goes wrong.
        m_process->setProcessChannelMode(QProcess::SeparateChannels);
        m_process->start(qEnvironmentVariable("ZV_JOURNEY_DEVICE"),
                         {QStringLiteral("--home"), m_home, QStringLiteral("--deployment"), m_deployment});
        if (!m_process->waitForStarted(10000))
            return false;
        // The first line has to say that the device is ready. When it gives no line in time,
        // readLine() returns an error object without that key, so the result is false as well.
        return readLine().value(QStringLiteral("ready")).toBool();
    }

    /// Takes one step; `onEvent` hears lines the device tells before its answer.
    QJsonObject step(const QJsonObject& step, const std::function<void(const QJsonObject&)>& onEvent = {})
    {
        if (!m_process)
            return {{"ok", false}, {"error", "the device does not run"}};
        // Compact JSON has no line breaks inside it, so the newline marks the end of the request.
        // The device answers in the same way, one object to a line.
        m_process->write(QJsonDocument(step).toJson(QJsonDocument::Compact) + '\n');
        m_process->waitForBytesWritten(5000);
        for (;;) {
            const QJsonObject line = readLine();
            // Event lines are handed on and the loop keeps reading until another kind of line
            // comes. Without a listener an event line is returned as if it were the answer, so a
            // step that tells events has to be given one.
            if (line.contains(QStringLiteral("event")) && onEvent) {
                onEvent(line);
                continue;
            }
            // A refusal is logged and returned but does not fail the test, because some callers
            // expect one, such as the sign-in with a password that was replaced.
            if (!line.value(QStringLiteral("ok")).toBool())
                qWarning().noquote() << "step" << QJsonDocument(step).toJson(QJsonDocument::Compact) << "->"
                                     << QJsonDocument(line).toJson(QJsonDocument::Compact);
            return line;
        }
    }

    /// Takes a step that must succeed; a failure fails the test (from a void helper).
    QJsonObject must(const QJsonObject& s)
    {
        const QJsonObject answer = step(s);
        // QVERIFY2 leaves its function with a plain return, which a function with a result cannot
        // have, so it runs in a lambda. The failure is recorded but must() itself goes on and
        // returns the failed answer, in which a missing id reads as 0. A caller that has to stop
        // there must ask QTest::currentTestFailed().
        [&] { QVERIFY2(answer.value(QStringLiteral("ok")).toBool(), qPrintable(describe(s, answer))); }();
        return answer;
    }

    // Sends a bare line and reads no answer. It is meant for a listener, while step() is still in
    // its loop: the device can be told to go on in the middle of a step, and the answer to that
    // step is still read by step(). It needs a running process.
    void write(const QByteArray& line)
    {
        m_process->write(line + '\n');
        m_process->waitForBytesWritten(5000);
    }

    /// Quits as the user closes the app; the exit code (-1 when it did not end by itself).
    int stop()
    {
        if (!m_process)
            return 0;
        m_process->write("{\"do\":\"quit\"}\n");
        // Closing the channel gives the device an end of input after the quit line, so a reader
        // that waits for more input is released too.
        m_process->closeWriteChannel();
        int code = -1;
        // The code stays -1 when the device crashed or took more than 20 s, so callers that
        // compare the result with 0 also check that it closed by itself.
        if (m_process->waitForFinished(20000) && m_process->exitStatus() == QProcess::NormalExit)
            code = m_process->exitCode();
        else
            m_process->kill();
        // After a kill this gives the process time to end, so that the QProcess is not destroyed
        // while its program still runs. After a normal end it returns at once.
        m_process->waitForFinished(5000);
        const QByteArray errors = m_process->readAllStandardError();
        if (code != 0)
            qWarning().noquote() << "device" << m_home << "ended with" << code << "\n" << errors;
        // With the pointer cleared, a later stop() returns 0 and a later step() answers with an
        // error.
        m_process.reset();
        return code;
    }

    static QString describe(const QJsonObject& step, const QJsonObject& answer)
    {
        return QString::fromUtf8(QJsonDocument(step).toJson(QJsonDocument::Compact) + " -> " +
                                 QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }

private:
    QJsonObject readLine()
    {
        // Waited for on the event loop, so that the service's output is read
        // meanwhile too (a full pipe would stop the service).
        QProcess* process = m_process.get();
        // The wait ends at a full line, at the end of the process or after 90 s. The second look
        // for a line matters when a device writes its last answer and exits: that answer is still
        // in the buffer and is returned, and the error is kept for the case where nothing was left
        // to read.
        if (!QTest::qWaitFor([process] { return process->canReadLine() || process->state() == QProcess::NotRunning; },
                             90000) ||
            !process->canReadLine()) {
            qWarning().noquote() << "the device did not answer:" << process->readAllStandardError();
            return {{"ok", false}, {"error", "no answer"}};
        }
        const QByteArray line = m_process->readLine();
        const QJsonDocument parsed = QJsonDocument::fromJson(line);
        if (!parsed.isObject()) {
            // Not an answer: something else wrote to the device's output.
            qWarning().noquote() << "device output:" << line.trimmed();
            // Reads on until a JSON object comes; each stray line starts a new wait of up to 90 s.
            return readLine();
        }
        return parsed.object();
    }

    QString m_home;
    QString m_deployment;
    std::unique_ptr<QProcess> m_process;
};

// Makes the request object for a device step: the arguments with the step's name added under "do",
// which would replace an argument of that key. Inside Device the member function of the same name
// hides this one.
QJsonObject step(const char* name, QJsonObject args = {})
{
    args.insert(QStringLiteral("do"), QString::fromLatin1(name));
    return args;
}

// A missing key or a value of another type gives an empty array, not an error, so callers check
// the size before they take the first element or compare two lists.
QJsonArray arrayOf(const QJsonObject& answer, const char* key)
{
    return answer.value(QLatin1String(key)).toArray();
}

// Takes both shapes the device answers with: objects, of which the name is taken, and plain
// strings. The order of the list is kept, so two results can be compared for order too.
QStringList namesOf(const QJsonArray& list)
{
    QStringList names;
    for (const QJsonValue& v : list)
        names << (v.isObject() ? v.toObject().value(QStringLiteral("name")).toString() : v.toString());
    return names;
}

// The first match wins, and -1 says that no entry has the name. The test of a member who leaves
// relies on that -1 to show that the book is gone.
qint64 idNamed(const QJsonArray& list, const QString& name)
{
    for (const QJsonValue& v : list) {
        if (v.toObject().value(QStringLiteral("name")).toString() == name)
            return v.toObject().value(QStringLiteral("id")).toInteger();
    }
    return -1;
}

/// What the bills the device holds do to each account, by the rules a user
/// knows: spending takes its amount from its account and income adds it; a
/// transfer or repayment takes the amount and any fee from the account it
/// leaves and gives the amount and any coupon to the one it enters.
QMap<qint64, double> effectsOf(const QJsonArray& bills, QStringList* unknown)
{
    QMap<qint64, double> moved;
    for (const QJsonValue& v : bills) {
        const QJsonObject b = v.toObject();
        // A bill marked as deleted may still be listed, but it no longer moves any money.
        if (b.value(QStringLiteral("status")).toInt() == Bill::kStatusDeleted)
            continue;
        const int type = b.value(QStringLiteral("type")).toInt();
        const double money = b.value(QStringLiteral("money")).toDouble();
        const double fee = b.value(QStringLiteral("transfee")).toDouble();
        switch (type) {
        case Bill::kSpend:
            moved[b.value(QStringLiteral("assetid")).toInteger()] -= money;
            break;
        case Bill::kIncome:
            moved[b.value(QStringLiteral("assetid")).toInteger()] += money;
            break;
        case Bill::kTransfer:
        case Bill::kCreditRepay:
            // The sign of the fee tells its kind: above zero it is a fee and is added to what
            // leaves, below zero it is a coupon and is added to what arrives. Money 98 with fee 2
            // takes 100 from the one account and gives 98 to the other; money 50 with fee -5 takes
            // 50 and gives 55.
            moved[b.value(QStringLiteral("fromid")).toInteger()] -= money + qMax(fee, 0.0);
            moved[b.value(QStringLiteral("targetid")).toInteger()] += money + qMax(-fee, 0.0);
            break;
        // A type without a rule here is handed back as text, so that the caller fails with the
        // bill in its message instead of comparing a sum that leaves it out.
        default:
            *unknown << QString::fromUtf8(QJsonDocument(b).toJson(QJsonDocument::Compact));
        }
    }
    // Amounts gathered under the id -1 belong to no real account and are dropped.
    moved.remove(-1);
    return moved;
}

// Serves the answers of both "accounts" and "service_accounts", since each holds its list under
// the same key. An account that is not listed is absent from the map, which callers tell apart
// from a balance of 0.
QMap<qint64, double> balancesOf(const QJsonObject& answer)
{
    QMap<qint64, double> held;
    for (const QJsonValue& v : arrayOf(answer, "accounts"))
        held.insert(v.toObject().value(QStringLiteral("id")).toInteger(),
                    v.toObject().value(QStringLiteral("money")).toDouble());
    return held;
}

bool sameMoney(double a, double b)
{
    // Half a cent of room takes up the rounding of sums of doubles: 0.1 + 0.2 is not exactly 0.3
    // but counts as the same money. A comparison with NaN is false, so an absent account read as
    // NaN does not match.
    return qAbs(a - b) < 0.005;
}

} // namespace

// init() gives every test a service of its own on a new folder, so tests can use the same mail
// addresses without meeting each other's users. The devices are local to the test functions and
// are therefore stopped before cleanup() takes the service away, also when a check fails halfway.
class TestJourney : public QObject
{
    Q_OBJECT

private:
    QString m_folder;
    std::unique_ptr<ServerProcess> m_server;

    // Passed to each device as its deployment file. It lies in the service's folder, so all
    // devices of one test are given the same one.
    QString deployment() const { return QDir(m_folder).filePath(QStringLiteral("deployment.json")); }

    std::unique_ptr<Device> device(const QString& home)
    {
        auto d = std::make_unique<Device>(home, deployment());
        // A device that does not get ready is stopped by its destructor and the caller gets null,
        // which each test checks before the first step.
        if (!d->start())
            return nullptr;
        return d;
    }

    /// Signs up on the device by the code the service shows its user; the user id.
    QString signUp(Device& d, const QString& mail, const QString& name)
    {
        // Counted before the code is asked for, so that the wait below can tell the new code from
        // those already shown for this address.
        const qsizetype known = m_server->codesFor(mail).size();
        if (!d.step(step("ask_code", {{"mail", mail}})).value(QStringLiteral("ok")).toBool())
            return QString();
        const QString code = m_server->waitForCode(mail, known);
        if (code.isEmpty())
            return QString();
        // The password follows from the name, "pw-Kim" for Kim. The test that signs in on a second
        // device depends on this form.
        const QJsonObject answer =
            d.step(step("sign_up", {{"mail", mail}, {"code", code}, {"name", name}, {"password", "pw-" + name}}));
        // An answer without a user id gives an empty string, the same sign of failure as the
        // returns above.
        return answer.value(QStringLiteral("uid")).toString();
    }

    /// A device of its own on which a new user signed up and the app started; the user id in `uid`.
    std::unique_ptr<Device> signedUp(const QString& mail, const QString& name, QString* uid = nullptr)
    {
        std::unique_ptr<Device> d = device(TestEnvironment::newFolder(QStringLiteral("device-") + name));
        if (!d)
            return nullptr;
        const QString id = signUp(*d, mail, name);
        // The app is started after the sign-up, so its start-up already runs for the new user. If
        // either fails the device is dropped and the caller gets null.
        if (id.isEmpty() || !d->step(step("start")).value(QStringLiteral("ok")).toBool())
            return nullptr;
        // Written on success alone; after a failure the caller's string keeps what it held.
        if (uid)
            *uid = id;
        return d;
    }

    /// Every account stands at its opening balance plus the effects of the
    /// bills the device lists, which are the bills worked out by hand, on the
    /// device and on the service.
    static void checkBalances(Device& d, const QMap<qint64, double>& opening, const QMap<qint64, double>& expected,
                              const char* when)
    {
        // A failed check in this function leaves only this function. Each caller that has more to
        // do asks QTest::currentTestFailed() afterwards and returns, or it would go on with
        // balances already known to be wrong.
        QStringList unknown;
        const QMap<qint64, double> moved = effectsOf(arrayOf(d.must(step("bills")), "bills"), &unknown);
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char('\n'))));
        const QMap<qint64, double> onDevice = balancesOf(d.must(step("accounts")));
        const QMap<qint64, double> onService = balancesOf(d.must(step("service_accounts")));
        // Goes by the accounts of the opening map, so an account that is missing on the device or
        // the service is noticed, while one that the test did not enter there is not compared.
        for (auto it = opening.cbegin(); it != opening.cend(); ++it) {
            const qint64 id = it.key();
            // An account without bills has no entry in the map and counts as moved by 0.
            const double fromBills = it.value() + moved.value(id);
            // The message is put together before the checks, so whichever of them fails shows all
            // the figures side by side. A balance that is missing is shown as NaN and not as 0.
            const QString what =
                QStringLiteral("%1, account %2: opening %3, with its bills %4, by hand %5, device %6, service %7")
                    .arg(QString::fromLatin1(when))
                    .arg(id)
                    .arg(it.value())
                    .arg(fromBills)
                    .arg(expected.value(id))
                    .arg(onDevice.value(id, qQNaN()))
                    .arg(onService.value(id, qQNaN()));
            // The listed bills are first held against the sum worked out by hand, then the device
            // and the service against the bills. The first check to fail thus tells whether the
            // bills or a stored balance is off.
            QVERIFY2(sameMoney(fromBills, expected.value(id)), qPrintable(what));
            QVERIFY2(onDevice.contains(id) && sameMoney(onDevice.value(id), fromBills), qPrintable(what));
            QVERIFY2(onService.contains(id) && sameMoney(onService.value(id), fromBills), qPrintable(what));
        }
    }

private Q_SLOTS:
    void init()
    {
        // Looked at first, so that a wrong setting is named at once. When a check fails in init(),
        // Qt Test skips the test function, so no device is started.
        QVERIFY2(QFile::exists(qEnvironmentVariable("ZV_JOURNEY_DEVICE")), "ZV_JOURNEY_DEVICE names no program");
        m_folder = TestEnvironment::newFolder(QStringLiteral("service"));
        m_server = std::make_unique<ServerProcess>(m_folder);
        QVERIFY(m_server->start());
    }
    void cleanup() { m_server.reset(); }

    void balancesHoldAcrossARestart();
    void sharedBookBetweenTwoUsers();
    void exportThenImportIntoAnEmptyBook();
    void budgetPageAndHomeCardAgree();
    void killedServiceLosesAndDoublesNothing();
    void deletingAccountsFromTheirPagesKeepsTheAppRunning();
    void importedCopyLeavesBalancesAlone();
    void memberWhoLeavesNoLongerHoldsTheBook();
    void serviceBookedBillsReachTheDeviceWithoutItsAssetPage();
    void cardWithAnInstallmentShowsOneDebtOnEveryPage();
    void signUpAndResetThroughTheCodePages();
};

void TestJourney::balancesHoldAcrossARestart()
{
    const QString home = TestEnvironment::newFolder(QStringLiteral("device-a"));
    std::unique_ptr<Device> a = device(home);
    QVERIFY(a);
    const QString uid = signUp(*a, QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    QVERIFY(!uid.isEmpty());
    a->must(step("start"));
    const QJsonObject categories = a->must(step("categories"));
    const qint64 food = arrayOf(categories, "spend").first().toObject().value(QStringLiteral("id")).toInteger();
    const qint64 salary = arrayOf(categories, "income").first().toObject().value(QStringLiteral("id")).toInteger();
    QVERIFY(food > 0 && salary > 0);

    // The bank chooser of a debit card lists the service's banks.
    const QStringList banks = namesOf(arrayOf(a->must(step("banks", {{"stype", 12}})), "banks"));
    QVERIFY2(!banks.isEmpty(), "the bank chooser is empty");

    // Both maps start from the same amounts. The opening one then stays as it is, and the expected
    // one is changed by hand next to each step that moves money.
    QMap<qint64, double> opening;
    QMap<qint64, double> expected;
    const auto account = [&](const QString& name, int type, int stype, double money, const QString& bank) {
        // Read before the request, so the creation time should not lie earlier; the check below
        // still allows 5 s. A creation time left at 0 would be far outside that.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QJsonObject made = a->must(step("new_account", {{"name", name},
                                                              {"type", type},
                                                              {"stype", stype},
                                                              {"money", money},
                                                              {"bank", bank}}));
        const qint64 id = made.value(QStringLiteral("id")).toInteger();
        // Made today, not at the start of time.
        [&] { QVERIFY2(made.value(QStringLiteral("createtime")).toInteger() >= before - 5, qPrintable(name)); }();
        // The account joins both maps here, so checkBalances() covers every account made through
        // this helper.
        opening.insert(id, money);
        expected.insert(id, money);
        return id;
    };
    const qint64 cash = account(QStringLiteral("Wallet"), Asset::kTypeCash, 11, 1000, QString());
    const qint64 debit = account(QStringLiteral("Salary card"), Asset::kTypeCash, 12, 5000, banks.first());
    // What is owed on a card is a negative balance: this one opens with a debt of 200, which a
    // repayment brings towards 0 and a purchase takes further down.
    const qint64 credit = account(QStringLiteral("Credit card"), Asset::kTypeCredit, 21, -200, banks.last());
    QVERIFY(cash > 0 && debit > 0 && credit > 0);

    // Spending, income, a transfer with a fee and a repayment, through the editor.
    a->must(step("record", {{"type", Bill::kSpend}, {"money", 30.5}, {"asset", cash}, {"category", food}}));
    expected[cash] -= 30.5;
    a->must(step("record", {{"type", Bill::kIncome}, {"money", 2000}, {"asset", debit}, {"category", salary}}));
    expected[debit] += 2000;
    a->must(step("record", {{"type", Bill::kTransfer}, {"money", 100}, {"fee", 2}, {"from", debit}, {"to", cash}}));
    // The fee comes out of the 100 that are sent: the debit card loses 100 and the wallet gets 98.
    expected[debit] -= 100;
    expected[cash] += 98;
    a->must(step("record", {{"type", Bill::kCreditRepay}, {"money", 150}, {"from", debit}, {"to", credit}}));
    expected[debit] -= 150;
    expected[credit] += 150;
    a->must(step("record", {{"type", Bill::kSpend}, {"money", 64}, {"asset", credit}, {"category", food}}));
    // So far the wallet stands at 1000 - 30.5 + 98 = 1067.5, the debit card at 5000 + 2000 - 100 -
    // 150 = 6750 and the credit card at -200 + 150 - 64 = -114.
    expected[credit] -= 64;

    // An installment plan on the credit card from today: today's period is booked.
    const QJsonArray periods = arrayOf(
        a->must(step("installment",
                     {{"name", "Phone"}, {"card", credit}, {"category", food}, {"money", 1200}, {"periods", 12}})),
        "bills");
    // One bill, although the plan has 12 periods: those still to come must not be booked ahead.
    QCOMPARE(periods.size(), 1);
    QCOMPARE(periods.first().toObject().value(QStringLiteral("assetid")).toInteger(), credit);
    // The amount is taken from the booked bill and not worked out as 1200 / 12, so the check does
    // not depend on how the plan is divided.
    expected[credit] -= periods.first().toObject().value(QStringLiteral("money")).toDouble();
    // A daily recurring bill from today: today's bill is booked.
    const QJsonArray recurring =
        arrayOf(a->must(step("recurring", {{"asset", cash}, {"category", food}, {"money", 12}})), "bills");
    QCOMPARE(recurring.size(), 1);
    QCOMPARE(recurring.first().toObject().value(QStringLiteral("money")).toDouble(), 12.0);
    expected[cash] -= 12;

    const QJsonObject synced = a->must(step("sync"));
    QVERIFY(synced.value(QStringLiteral("synced")).toBool());
    // Nothing may be left to send, because the balances of the service are compared next and a
    // bill still waiting would be missing from them.
    QCOMPARE(synced.value(QStringLiteral("waiting")).toInteger(), 0);
    checkBalances(*a, opening, expected, "after the sync");
    // Three sources are compared for each account: the bills the device lists, the balance it
    // shows and the balance the service holds.
    if (QTest::currentTestFailed())
        return;
    // The device has to be gone before another one starts on its folder; otherwise two processes
    // would use the same data at once. The 0 also shows that it closed by itself and was not
    // killed.
    QCOMPARE(a->stop(), 0);

    // The app started again on the same folder: it reads the service's balances.
    a = device(home);
    QVERIFY(a);
    // No sign-in is sent this time, so the same user id shows that the session was kept in the
    // folder.
    QCOMPARE(a->must(step("start")).value(QStringLiteral("uid")).toString(), uid);
    checkBalances(*a, opening, expected, "after a restart");
    if (QTest::currentTestFailed())
        return;
    // Compared once more after a sync, since a bill applied a second time would move a balance
    // that was right before.
    a->must(step("sync"));
    checkBalances(*a, opening, expected, "after a restart and a sync");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(a->stop(), 0);
}

void TestJourney::sharedBookBetweenTwoUsers()
{
    QString ann;
    std::unique_ptr<Device> a = signedUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), &ann);
    QVERIFY(a);
    const qint64 cash = a->must(step("new_account", {{"name", "Wallet"}, {"money", 500}})).value("id").toInteger();
    const qint64 family = a->must(step("new_book", {{"name", "Family"}})).value(QStringLiteral("id")).toInteger();
    QVERIFY(family > 0);

    // Both books, the default one included, wherever a book is chosen.
    const QJsonObject lists = a->must(step("book_lists"));
    for (const char* where : {"book_page", "editor", "search", "export"}) {
        const QJsonArray books = arrayOf(lists, where);
        // The id is compared too, so a different book that happens to carry the name does not
        // pass.
        QVERIFY2(idNamed(books, QStringLiteral("Family")) == family, where);
        bool hasDefault = false;
        for (const QJsonValue& v : books)
            hasDefault = hasDefault || v.toObject().value(QStringLiteral("id")).toInteger() == Book::kDefaultBookId;
        QVERIFY2(hasDefault, where);
    }
    QVERIFY(lists.value(QStringLiteral("export_offers_choice")).toBool());
    // Switching shows the new book's name at once, and the default book can be chosen again.
    QCOMPARE(a->must(step("switch_book", {{"book", family}})).value(QStringLiteral("name")).toString(),
             QStringLiteral("Family"));
    const QJsonObject back = a->must(step("switch_book", {{"book", Book::kDefaultBookId}}));
    QCOMPARE(back.value(QStringLiteral("current")).toInteger(), qint64(Book::kDefaultBookId));
    // Back to the shared book, after the way to the default one was tried.
    a->must(step("switch_book", {{"book", family}}));

    const QJsonObject annCategories = a->must(step("categories", {{"book", family}}));
    const QJsonArray annSpend = arrayOf(annCategories, "spend");
    QVERIFY(!annSpend.isEmpty());
    // This id is used by both users below: Bo records his bill with it, and it is checked that his
    // category of the same name has it as well.
    const qint64 groceries = annSpend.first().toObject().value(QStringLiteral("id")).toInteger();
    const QJsonObject annBill = a->must(step(
        "record", {{"money", 42}, {"asset", cash}, {"category", groceries}, {"book", family}, {"remark", "milk"}}));
    // Ann's bill has to reach the service before Bo joins and syncs, or his list of the book would
    // be empty.
    a->must(step("sync"));
    const QString code = a->must(step("invite_code", {{"book", family}})).value(QStringLiteral("code")).toString();
    QVERIFY(!code.isEmpty());

    // Bo signs up on a device of his own and joins by the code.
    QString bo;
    std::unique_ptr<Device> b = signedUp(QStringLiteral("bo@example.com"), QStringLiteral("Bo"), &bo);
    QVERIFY(b);
    // Two different user ids are needed, since the checks below tell by them who wrote which bill.
    QVERIFY(bo != ann);
    QCOMPARE(b->must(step("join", {{"code", code}})).value(QStringLiteral("id")).toInteger(), family);
    b->must(step("sync"));
    // The joined book is his to choose, beside his own default book.
    const QJsonArray hisBooks = arrayOf(b->must(step("book_lists")), "editor");
    QCOMPARE(idNamed(hisBooks, QStringLiteral("Family")), family);
    // His default book comes first in the list, so joining did not push it from its place.
    QCOMPARE(hisBooks.first().toObject().value(QStringLiteral("id")).toInteger(), qint64(Book::kDefaultBookId));
    // He sees Ann's bill of the book, and the book's categories.
    const QJsonArray seen = arrayOf(b->must(step("bills", {{"book", family}})), "bills");
    // Exactly one bill: it has arrived, and once only. The id, the amount and the writer are then
    // compared with what Ann recorded.
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first().toObject().value(QStringLiteral("id")).toString(),
             annBill.value(QStringLiteral("bill")).toObject().value(QStringLiteral("id")).toString());
    QCOMPARE(seen.first().toObject().value(QStringLiteral("money")).toDouble(), 42.0);
    QCOMPARE(seen.first().toObject().value(QStringLiteral("userid")).toString(), ann);
    const QJsonObject boCategories = b->must(step("categories", {{"book", family}}));
    // Compared as lists, so the two devices have to agree on the order of the categories as well
    // as on their names.
    QCOMPARE(namesOf(arrayOf(boCategories, "spend")), namesOf(annSpend));
    QCOMPARE(namesOf(arrayOf(boCategories, "income")), namesOf(arrayOf(annCategories, "income")));
    QCOMPARE(idNamed(arrayOf(boCategories, "spend"), annSpend.first().toObject().value("name").toString()), groceries);

    // He records one in the book; Ann sees it after her sync.
    const QJsonObject boBill =
        b->must(step("record", {{"money", 7.5}, {"category", groceries}, {"book", family}, {"remark", "bread"}}));
    // Bo's sync comes before Ann's, because hers can fetch only what the service already has. The
    // 0 says that his bill has left the device.
    QCOMPARE(b->must(step("sync")).value(QStringLiteral("waiting")).toInteger(), 0);
    a->must(step("sync"));
    const QJsonArray annSees = arrayOf(a->must(step("bills", {{"book", family}})), "bills");
    QCOMPARE(annSees.size(), 2);
    // The comparisons stand inside the loop and would not run at all if no bill had Bo's id; the
    // flag makes that case fail.
    bool found = false;
    for (const QJsonValue& v : annSees) {
        const QJsonObject bill = v.toObject();
        if (bill.value(QStringLiteral("id")).toString() !=
            boBill.value(QStringLiteral("bill")).toObject().value(QStringLiteral("id")).toString())
            continue;
        found = true;
        QCOMPARE(bill.value(QStringLiteral("userid")).toString(), bo);
        QCOMPARE(bill.value(QStringLiteral("money")).toDouble(), 7.5);
        QCOMPARE(bill.value(QStringLiteral("cateid")).toInteger(), groceries);
    }
    QVERIFY(found);

    // The members by their names, for both of them.
    for (Device* d : {a.get(), b.get()}) {
        QStringList members = namesOf(arrayOf(d->must(step("members", {{"book", family}})), "members"));
        // Sorted, because it matters who is listed and not in which order.
        members.sort();
        // The extra parentheses keep the macro from taking the comma between the names as the
        // start of another argument.
        QCOMPARE(members, (QStringList{QStringLiteral("Ann"), QStringLiteral("Bo")}));
    }
    QCOMPARE(a->stop(), 0);
    QCOMPARE(b->stop(), 0);
}

void TestJourney::exportThenImportIntoAnEmptyBook()
{
    std::unique_ptr<Device> a = signedUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    QVERIFY(a);
    const QJsonObject categories = a->must(step("categories"));
    const QJsonArray spend = arrayOf(categories, "spend");
    const QJsonArray income = arrayOf(categories, "income");
    // The helper below takes elements 0 and 1 of the spending list and element 0 of the income
    // list, so that many have to be there.
    QVERIFY(spend.size() >= 2 && !income.isEmpty());
    const qint64 cash = a->must(step("new_account", {{"name", "Wallet"}, {"money", 300}})).value("id").toInteger();
    const qint64 card =
        a->must(step("new_account", {{"name", "Card"}, {"type", Asset::kTypeCredit}, {"stype", 21}, {"money", 0}}))
            .value("id")
            .toInteger();
    const auto id = [](const QJsonArray& list, int i) { return list.at(i).toObject().value("id").toInteger(); };
    // The comma in the remark is also the separator of a CSV file. If it were not quoted there,
    // the fields after it would move by one and the bill would be skipped or come back changed.
    a->must(step("record", {{"money", 12.5}, {"asset", cash}, {"category", id(spend, 0)}, {"remark", "lunch, big"}}));
    a->must(step("record", {{"money", 80}, {"asset", card}, {"category", id(spend, 1)}}));
    a->must(step("record", {{"type", Bill::kIncome}, {"money", 900}, {"asset", cash}, {"category", id(income, 0)}}));
    a->must(step("record", {{"type", Bill::kTransfer}, {"money", 50}, {"fee", 1.5}, {"from", cash}, {"to", card}}));
    a->must(step("record", {{"type", Bill::kCreditRepay}, {"money", 30}, {"from", cash}, {"to", card}}));
    a->must(step("sync"));

    const qint64 copy = a->must(step("new_book", {{"name", "Copy"}})).value(QStringLiteral("id")).toInteger();
    const QString path = QDir(TestEnvironment::newFolder(QStringLiteral("export"))).filePath("bills.csv");
    // One bill of each kind was recorded: two of spending, one income, one transfer and one
    // repayment.
    QCOMPARE(a->must(step("export", {{"book", Book::kDefaultBookId}, {"path", path}})).value("count").toInt(), 5);
    const QJsonObject imported = a->must(step("import", {{"path", path}, {"book", copy}}));
    QVERIFY2(arrayOf(imported, "skipped").isEmpty(), qPrintable(Device::describe({}, imported)));
    QCOMPARE(imported.value(QStringLiteral("count")).toInteger(), qint64(5));
    a->must(step("sync"));

    // The same bills by type, amount, accounts and category (the copy's own
    // categories, of the same names).
    const auto categoryNames = [&](qint64 book) {
        // The copy's categories have ids of their own, so bills of the two books can be compared
        // only by the names. Spending and income go into one map, since a bill gives just the id.
        QHash<qint64, QString> names;
        const QJsonObject both = a->must(step("categories", {{"book", book}}));
        for (const char* kind : {"spend", "income"}) {
            for (const QJsonValue& v : arrayOf(both, kind))
                names.insert(v.toObject().value("id").toInteger(), v.toObject().value("name").toString());
        }
        return names;
    };
    // Writes each bill of a book as a line of text with what has to survive the import. Accounts
    // stay as ids, since both books use the same ones; bill ids and remarks are left out.
    const auto described = [&](qint64 book) {
        const QHash<qint64, QString> names = categoryNames(book);
        QStringList rows;
        for (const QJsonValue& v : arrayOf(a->must(step("bills", {{"book", book}})), "bills")) {
            const QJsonObject b = v.toObject();
            const qint64 cate = b.value("cateid").toInteger();
            // A bill without a category gives an empty name. An id that is not in the book's own
            // tree gives "unknown" with the id, so a copy that still pointed at a category outside
            // its book would not match the original.
            rows << QStringLiteral("type %1 money %2 account %3 from %4 to %5 fee %6 category %7")
                        .arg(b.value("type").toInt())
                        .arg(b.value("money").toDouble())
                        .arg(b.value("assetid").toInteger())
                        .arg(b.value("fromid").toInteger())
                        .arg(b.value("targetid").toInteger())
                        .arg(b.value("transfee").toDouble())
                        .arg(cate > 0 ? names.value(cate, QStringLiteral("unknown %1").arg(cate)) : QString());
        }
        // The order of the bills is not compared; sorting makes equal sets of lines equal lists.
        rows.sort();
        return rows;
    };
    const QStringList original = described(Book::kDefaultBookId);
    // Checked first, so that two empty lists cannot pass as equal.
    QCOMPARE(original.size(), 5);
    QCOMPARE(described(copy), original);
    QCOMPARE(a->stop(), 0);
}

void TestJourney::budgetPageAndHomeCardAgree()
{
    std::unique_ptr<Device> a = signedUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    QVERIFY(a);
    const QJsonArray spend = arrayOf(a->must(step("categories")), "spend");
    const qint64 cash = a->must(step("new_account", {{"name", "Wallet"}, {"money", 300}})).value("id").toInteger();
    // The two bills add up to 99.5, which is what the page and the card have to show as used; with
    // a limit of 1000 that leaves 900.5.
    for (double money : {35.5, 64.0})
        a->must(step("record", {{"money", money}, {"asset", cash}, {"category", spend.first().toObject().value("id")}}));
    a->must(step("sync"));
    const QJsonObject shown = a->must(step("budget", {{"limit", 1000}}));
    QCOMPARE(shown.value(QStringLiteral("page_limit")).toDouble(), 1000.0);
    QCOMPARE(shown.value(QStringLiteral("page_used")).toDouble(), 99.5);
    QCOMPARE(shown.value(QStringLiteral("card_used")).toDouble(), 99.5);
    // The card is read twice, and its figure has to be the same in the later reading, so it must
    // not jump from one number to another while the user looks at it.
    QCOMPARE(shown.value(QStringLiteral("card_used_after_service")).toDouble(), 99.5);
    QVERIFY2(shown.value(QStringLiteral("card_left_text")).toString().contains(QStringLiteral("900.5")),
             qPrintable(shown.value(QStringLiteral("card_left_text")).toString()));
    QCOMPARE(a->stop(), 0);
}

void TestJourney::killedServiceLosesAndDoublesNothing()
{
    std::unique_ptr<Device> a = signedUp(QStringLiteral("kim@example.com"), QStringLiteral("Kim"));
    QVERIFY(a);
    const qint64 food =
        arrayOf(a->must(step("categories")), "spend").first().toObject().value(QStringLiteral("id")).toInteger();

    // More bills wait than one batch carries; the service dies once it has
    // answered the first batch, with the rest of the push still to go.
    constexpr int kBills = 700;
    // All 700 have to be waiting before the push starts; the bounds on what is left afterwards are
    // counted from this number.
    QCOMPARE(a->must(step("waiting_bills", {{"count", kBills}, {"category", food}}))
                 .value(QStringLiteral("waiting"))
                 .toInteger(),
             qint64(kBills));
    bool killed = false;
    // The listener runs inside step(), before the final answer is read. The service is killed
    // first and "go" is sent after it, so a device that holds its push until that line goes on
    // against a service that is already gone.
    const QJsonObject pushed = a->step(step("push_watched"), [&](const QJsonObject& event) {
        if (event.value(QStringLiteral("event")).toString() == QStringLiteral("first_batch")) {
            m_server->killHard();
            killed = true;
        }
        // Sent for every event, also one that is not the first batch, so that the device is not
        // left waiting for a reply.
        a->write("go");
    });
    // The step has to succeed although the service died: a push that is cut off leaves bills
    // waiting and is not an error of the device.
    QVERIFY2(pushed.value(QStringLiteral("ok")).toBool(), qPrintable(Device::describe({}, pushed)));
    QVERIFY(killed);
    const qint64 left = pushed.value(QStringLiteral("waiting")).toInteger();
    // With 0 left, the kill came too late to cut anything off; with 700 left, the batch that was
    // answered was not marked as sent. Either way the test would not show what it is for.
    QVERIFY2(left > 0 && left < kBills, qPrintable(QString::number(left)));

    // Started again on the same folder: the next sync sends the rest.
    QVERIFY(m_server->start());
    const QJsonObject synced = a->must(step("sync"));
    // The sync sends what the broken push left. A bill that the service had already taken may be
    // sent again here, which is why the exact counts are checked on both devices below.
    QCOMPARE(synced.value(QStringLiteral("waiting")).toInteger(), 0);
    const QJsonArray mine = arrayOf(a->must(step("bills")), "bills");
    // Fewer than 700 would mean lost bills and more would mean doubled ones.
    QCOMPARE(mine.size(), kBills);

    // A second device of the same user pulls each bill once, as the first holds it.
    std::unique_ptr<Device> b = device(TestEnvironment::newFolder(QStringLiteral("device-b")));
    QVERIFY(b);
    // The password is the one signUp() made from the name. The new home folder holds nothing of
    // this user, so the bills counted below have come from the service.
    QVERIFY(b->step(step("sign_in", {{"mail", "kim@example.com"}, {"password", "pw-Kim"}}))
                .value(QStringLiteral("ok"))
                .toBool());
    b->must(step("sync"));
    const QJsonArray pulled = arrayOf(b->must(step("bills")), "bills");
    QCOMPARE(pulled.size(), kBills);
    // The count is right, no id comes twice and each id is held by the first device: together this
    // means that both devices hold the same set of bills.
    QSet<QString> ids;
    QMap<QString, QJsonObject> held;
    for (const QJsonValue& v : mine)
        held.insert(v.toObject().value(QStringLiteral("id")).toString(), v.toObject());
    for (const QJsonValue& v : pulled) {
        const QJsonObject bill = v.toObject();
        const QString id = bill.value(QStringLiteral("id")).toString();
        QVERIFY2(!ids.contains(id), qPrintable(id));
        ids.insert(id);
        QVERIFY2(held.contains(id), qPrintable(id));
        QCOMPARE(bill.value(QStringLiteral("money")).toDouble(), held.value(id).value(QStringLiteral("money")).toDouble());
        QCOMPARE(bill.value(QStringLiteral("remark")).toString(), held.value(id).value(QStringLiteral("remark")).toString());
    }
    QCOMPARE(a->stop(), 0);
    QCOMPARE(b->stop(), 0);
}

// A debit card with bills, a credit card and a debt, each deleted from its
// details page: the menu, the warning, the code typed back. The app stays up
// and ends on the asset list; the device and the service no longer hold them.
void TestJourney::deletingAccountsFromTheirPagesKeepsTheAppRunning()
{
    std::unique_ptr<Device> a = signedUp(QStringLiteral("dee@example.com"), QStringLiteral("Dee"));
    QVERIFY(a);
    const QJsonArray spend = arrayOf(a->must(step("categories")), "spend");
    // With no category the id becomes -1 and the check below fails, instead of the first element
    // of an empty list being read.
    const qint64 food =
        spend.isEmpty() ? -1 : spend.first().toObject().value(QStringLiteral("id")).toInteger();
    const QStringList banks = namesOf(arrayOf(a->must(step("banks", {{"stype", 12}})), "banks"));
    QVERIFY(food > 0 && !banks.isEmpty());
    const auto made = [](const QJsonObject& answer) {
        return answer.value(QStringLiteral("id")).toInteger();
    };
    const qint64 wallet = made(a->must(step("new_account", {{"name", "Wallet"}, {"money", 300}})));
    const qint64 debit = made(a->must(step(
        "new_account", {{"name", "Salary card"}, {"stype", 12}, {"money", 2000}, {"bank", banks.first()}})));
    const qint64 credit = made(
        a->must(step("new_account",
                     {{"name", "Credit card"}, {"type", Asset::kTypeCredit}, {"stype", 21}, {"money", 0}})));
    const qint64 debt =
        made(a->must(step("new_debt", {{"name", "Owed to Sam"}, {"money", 120}, {"account", wallet}})));
    QVERIFY(wallet > 0 && debit > 0 && credit > 0 && debt > 0);
    // Spendings of 10, 11 and 12 on the debit card, and then a transfer to the wallet. The account
    // to be deleted thus has bills of its own and one that it shares with an account that stays.
    for (int i = 0; i < 3; ++i)
        a->must(step("record",
                     {{"type", Bill::kSpend}, {"money", 10 + i}, {"asset", debit}, {"category", food}}));
    a->must(step("record", {{"type", Bill::kTransfer}, {"money", 50}, {"from", debit}, {"to", wallet}}));
    a->must(step("sync"));

    for (const qint64 id : {debit, credit, debt}) {
        const QJsonObject deleted = a->must(step("delete_account", {{"id", id}}));
        // must() records a failure but goes on, so the loop is left here and does not continue
        // with a device that may no longer answer.
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(!deleted.value(QStringLiteral("on_device")).toBool(), qPrintable(QString::number(id)));
        const QJsonArray shown = deleted.value(QStringLiteral("list")).toArray();
        // The page shown after the deletion has to be the asset list, known by its entry for the
        // wallet, "asset:" followed by its id. The wallet is not deleted and so has to be there
        // each time.
        QVERIFY2(shown.contains(QStringLiteral("asset:%1").arg(wallet)),
                 QJsonDocument(shown).toJson(QJsonDocument::Compact).constData());
    }
    // Still running: it answers, and the lists hold only the wallet.
    const QJsonArray onDevice = arrayOf(a->must(step("accounts")), "accounts");
    const QJsonArray onService = arrayOf(a->must(step("service_accounts")), "accounts");
    // The debt is gone from this list as well, so accounts, cards and debts are all covered by one
    // comparison.
    QCOMPARE(namesOf(onDevice), QStringList{QStringLiteral("Wallet")});
    QCOMPARE(namesOf(onService), QStringList{QStringLiteral("Wallet")});
    QCOMPARE(a->stop(), 0);
}

void TestJourney::importedCopyLeavesBalancesAlone()
{
    std::unique_ptr<Device> a = signedUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"));
    QVERIFY(a);
    const QJsonObject categories = a->must(step("categories"));
    const QJsonArray spend = arrayOf(categories, "spend");
    const QJsonArray income = arrayOf(categories, "income");
    QVERIFY(spend.size() >= 2 && !income.isEmpty());
    const auto id = [](const QJsonArray& list, int i) {
        return list.at(i).toObject().value("id").toInteger();
    };
    const qint64 cash =
        a->must(step("new_account", {{"name", "Wallet"}, {"money", 1000}})).value("id").toInteger();
    // A type is not given here, unlike for the cards of the other tests, and the balance is
    // positive: the spending below lowers it.
    const qint64 card =
        a->must(step("new_account", {{"name", "Salary card"}, {"money", 10000}})).value("id").toInteger();
    a->must(step("record", {{"money", 72}, {"asset", cash}, {"category", id(spend, 0)}}));
    a->must(step("record", {{"money", 200}, {"asset", card}, {"category", id(spend, 1)}}));
    a->must(step("record",
                 {{"type", Bill::kIncome}, {"money", 8000}, {"asset", card}, {"category", id(income, 0)}}));
    a->must(step("record",
                 {{"type", Bill::kTransfer}, {"money", 300}, {"fee", 2}, {"from", card}, {"to", cash}}));
    a->must(step("sync"));
    // The transfer's fee comes out of its amount: 298 arrive.
    const QMap<qint64, double> held{{cash, 1000 - 72 + 298}, {card, 10000 - 200 + 8000 - 300}};
    // Compares the device and the service with the fixed balances. An account that is missing
    // reads as NaN and fails. As in checkBalances(), a failed check leaves only this lambda, so
    // the test asks afterwards whether to go on.
    const auto checkHeld = [&](const char* when) {
        const QMap<qint64, double> onDevice = balancesOf(a->must(step("accounts")));
        const QMap<qint64, double> onService = balancesOf(a->must(step("service_accounts")));
        for (auto it = held.cbegin(); it != held.cend(); ++it) {
            const QString what = QStringLiteral("%1, account %2: held %3, device %4, service %5")
                                     .arg(QString::fromLatin1(when))
                                     .arg(it.key())
                                     .arg(it.value())
                                     .arg(onDevice.value(it.key(), qQNaN()))
                                     .arg(onService.value(it.key(), qQNaN()));
            QVERIFY2(sameMoney(onDevice.value(it.key(), qQNaN()), it.value()), qPrintable(what));
            QVERIFY2(sameMoney(onService.value(it.key(), qQNaN()), it.value()), qPrintable(what));
        }
    };
    checkHeld("before the import");
    if (QTest::currentTestFailed())
        return;

    // The book is made right before the import: the service has no category tree of it yet.
    const qint64 copy = a->must(step("new_book", {{"name", "Copy"}})).value(QStringLiteral("id")).toInteger();
    const QString path = QDir(TestEnvironment::newFolder(QStringLiteral("export"))).filePath("bills.csv");
    QCOMPARE(a->must(step("export", {{"book", Book::kDefaultBookId}, {"path", path}})).value("count").toInt(),
             4);
    const QJsonObject imported = a->must(step("import", {{"path", path}, {"book", copy}}));
    QVERIFY2(arrayOf(imported, "skipped").isEmpty(), qPrintable(Device::describe({}, imported)));
    a->must(step("sync"));
    // Had the four copied bills moved money again, the wallet would read 1226 - 72 + 298 = 1452.
    checkHeld("after the import");
    if (QTest::currentTestFailed())
        return;

    // One tree: the copy's categories are the defaults, each name once, the imported bills in them.
    const QJsonObject copied = a->must(step("categories", {{"book", copy}}));
    for (const char* kind : {"spend", "income"}) {
        const QStringList names = namesOf(arrayOf(copied, kind));
        // The set drops repeated names, so the sizes differ as soon as one name comes twice.
        QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
        QCOMPARE(names, namesOf(arrayOf(categories, kind)));
    }
    // The totals of a book do count the imported bills; it is the accounts that they must leave
    // alone.
    const QJsonObject original = a->must(step("totals", {{"book", Book::kDefaultBookId}}));
    const QJsonObject totals = a->must(step("totals", {{"book", copy}}));
    QCOMPARE(totals.value("count").toInt(), 4);
    QCOMPARE(totals.value("spend").toDouble(), original.value("spend").toDouble());
    QCOMPARE(totals.value("income").toDouble(), original.value("income").toDouble());

    // Deleting an imported bill takes off no effect it never had.
    QString importedSpending;
    // The copy's bill is looked for by type and account, since the test does not know its id. One
    // spending alone was recorded on the card, the 200, so the match is not ambiguous.
    for (const QJsonValue& v : arrayOf(a->must(step("bills", {{"book", copy}})), "bills")) {
        if (v.toObject().value("type").toInt() == Bill::kSpend &&
            v.toObject().value("assetid").toInteger() == card)
            importedSpending = v.toObject().value("id").toString();
    }
    QVERIFY(!importedSpending.isEmpty());
    // If the deletion gave back the 200, the card would read 17700 instead of 17500.
    a->must(step("delete_bill", {{"id", importedSpending}}));
    // The deletion has to have reached the service before its balances are compared.
    QCOMPARE(a->must(step("sync")).value(QStringLiteral("waiting")).toInteger(), 0);
    checkHeld("after deleting an imported bill");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(a->stop(), 0);
}

void TestJourney::memberWhoLeavesNoLongerHoldsTheBook()
{
    QString ann;
    std::unique_ptr<Device> a = signedUp(QStringLiteral("ann@example.com"), QStringLiteral("Ann"), &ann);
    QVERIFY(a);
    const qint64 cash =
        a->must(step("new_account", {{"name", "Wallet"}, {"money", 500}})).value("id").toInteger();
    const qint64 family =
        a->must(step("new_book", {{"name", "Family"}})).value(QStringLiteral("id")).toInteger();
    const qint64 groceries = arrayOf(a->must(step("categories", {{"book", family}})), "spend")
                                 .first()
                                 .toObject()
                                 .value("id")
                                 .toInteger();
    a->must(step("record", {{"money", 42}, {"asset", cash}, {"category", groceries}, {"book", family}}));
    // Sent before the invitation, so that Bo finds the bill when he joins and syncs.
    a->must(step("sync"));
    const QString code =
        a->must(step("invite_code", {{"book", family}})).value(QStringLiteral("code")).toString();

    QString bo;
    std::unique_ptr<Device> b = signedUp(QStringLiteral("bo@example.com"), QStringLiteral("Bo"), &bo);
    QVERIFY(b);
    QCOMPARE(b->must(step("join", {{"code", code}})).value(QStringLiteral("id")).toInteger(), family);
    b->must(step("sync"));
    b->must(step("categories", {{"book", family}}));
    b->must(step("record", {{"money", 7.5}, {"category", groceries}, {"book", family}}));
    b->must(step("sync"));
    // The user ids of the listed bills, one entry for each bill. Repeats are kept, so comparing
    // with a list of two ids also shows that there are exactly two bills.
    const auto writers = [](const QJsonObject& answer) {
        QStringList ids;
        for (const QJsonValue& v : arrayOf(answer, "bills"))
            ids << v.toObject().value(QStringLiteral("userid")).toString();
        ids.sort();
        return ids;
    };
    QStringList both{ann, bo};
    // Sorted in the same way as the answer, since nothing tells which of the two ids comes first.
    both.sort();
    QCOMPARE(writers(b->must(step("bills", {{"book", family}}))), both);

    // Bo leaves: the book and Ann's bills of it are gone from his device,
    // also after the next sync; the bill he wrote there stays his.
    b->must(step("leave_book", {{"book", family}}));
    // The first round looks at the device right after leaving and then syncs; the second looks at
    // what that sync did and syncs once more. A sync that brought the book or Ann's bill back
    // would be caught in the second round.
    for (const char* when : {"after leaving", "after the next sync"}) {
        QCOMPARE(idNamed(arrayOf(b->must(step("book_lists")), "book_page"), QStringLiteral("Family")),
                 qint64(-1));
        QVERIFY2(!writers(b->must(step("bills", {{"book", family}}))).contains(ann), when);
        b->must(step("sync"));
    }
    // Exactly one bill is left, with Bo as its writer: leaving took away Ann's and kept his,
    // through both syncs.
    QCOMPARE(writers(b->must(step("bills", {{"book", family}}))), QStringList{bo});
    QCOMPARE(a->stop(), 0);
    QCOMPARE(b->stop(), 0);
}

void TestJourney::serviceBookedBillsReachTheDeviceWithoutItsAssetPage()
{
    const QString home = TestEnvironment::newFolder(QStringLiteral("device-booked"));
    std::unique_ptr<Device> a = device(home);
    QVERIFY(a);
    // Signed up by hand and not through signedUp(), which would also take the "start" step; this
    // test does without it.
    QVERIFY(!signUp(*a, QStringLiteral("cy@example.com"), QStringLiteral("Cy")).isEmpty());
    // No asset page is opened on this device at any time.
    const qint64 food =
        arrayOf(a->must(step("categories")), "spend").first().toObject().value(QStringLiteral("id")).toInteger();
    const qint64 cash = a->must(step("new_account", {{"name", "Wallet"}, {"money", 1000}})).value("id").toInteger();
    const qint64 card = a->must(step("new_account", {{"name", "Card"},
                                                     {"type", Asset::kTypeCredit},
                                                     {"stype", 21},
                                                     {"money", -200},
                                                     {"limit", 10000}}))
                            .value("id")
                            .toInteger();
    QVERIFY(food > 0 && cash > 0 && card > 0);
    // The opening balances stay fixed for the whole test, and the expected ones follow each bill
    // that is booked.
    const QMap<qint64, double> opening{{cash, 1000}, {card, -200}};
    QMap<qint64, double> expected = opening;

    // The service books today's bill of a daily recurring spending.
    const QJsonArray recurring =
        arrayOf(a->must(step("recurring", {{"asset", cash}, {"category", food}, {"money", 12}})), "bills");
    QCOMPARE(recurring.size(), 1);
    expected[cash] -= 12;
    // The service booked this bill, not the device, so the balances are compared after this step
    // and not straight after the booking.
    a->must(step("balances_settled"));
    checkBalances(*a, opening, expected, "after a recurring bill");
    if (QTest::currentTestFailed())
        return;

    // And the first period of an installment plan on the card.
    const QJsonArray periods = arrayOf(
        a->must(step("installment",
                     {{"name", "Phone"}, {"card", card}, {"category", food}, {"money", 1200}, {"periods", 12}})),
        "bills");
    QCOMPARE(periods.size(), 1);
    // The card goes further below -200 by the amount of the period, which is read from the booked
    // bill.
    expected[card] -= periods.first().toObject().value(QStringLiteral("money")).toDouble();
    a->must(step("balances_settled"));
    checkBalances(*a, opening, expected, "after an installment");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(a->stop(), 0);

    // Started again: the stored balances hold, and start-up's own read keeps them.
    a = device(home);
    QVERIFY(a);
    // Compared before the "launched" step, while the balances can still be seen as they were
    // stored. After that step a wrong stored balance could be hidden by what was read from the
    // service.
    checkBalances(*a, opening, expected, "after a restart");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(a->must(step("launched")).value(QStringLiteral("stored")).toBool());
    checkBalances(*a, opening, expected, "after start-up read the service");
    if (QTest::currentTestFailed())
        return;
    a->must(step("sync"));
    // Settled again after the sync, so that the last comparison sees the balances at rest.
    a->must(step("balances_settled"));
    checkBalances(*a, opening, expected, "after a sync");
    QCOMPARE(a->stop(), 0);
}

void TestJourney::cardWithAnInstallmentShowsOneDebtOnEveryPage()
{
    const QString home = TestEnvironment::newFolder(QStringLiteral("device-card"));
    std::unique_ptr<Device> a = device(home);
    QVERIFY(a);
    QVERIFY(!signUp(*a, QStringLiteral("di@example.com"), QStringLiteral("Di")).isEmpty());
    const qint64 food =
        arrayOf(a->must(step("categories")), "spend").first().toObject().value(QStringLiteral("id")).toInteger();
    const qint64 card = a->must(step("new_account", {{"name", "Card"},
                                                     {"type", Asset::kTypeCredit},
                                                     {"stype", 21},
                                                     {"money", -350},
                                                     {"limit", 10000}}))
                            .value("id")
                            .toInteger();
    QVERIFY(card > 0);
    const QJsonArray periods = arrayOf(
        a->must(step("installment",
                     {{"name", "Laptop"}, {"card", card}, {"category", food}, {"money", 1200}, {"periods", 12}})),
        "bills");
    QCOMPARE(periods.size(), 1);
    const double firstPeriod = periods.first().toObject().value(QStringLiteral("money")).toDouble();
    // A bill without an amount would read as 0 and would make the sums below agree with a card
    // that no period was booked on.
    QVERIFY(firstPeriod > 0);
    a->must(step("balances_settled"));
    QCOMPARE(a->stop(), 0);

    // After a restart the card's debt is its balance and what its plan still owes, wherever it shows.
    a = device(home);
    QVERIFY(a);
    const QJsonObject shown = a->must(step("card_figures", {{"card", card}}));
    // With a first period of 100, the balance would be -350 - 100 = -450 and the plan would still
    // owe 1200 - 100 = 1100. The debt shown would then be -450 - 1100 = -1550, and 10000 - 1550 =
    // 8450 of the limit would be available.
    const double balance = -350 - firstPeriod;
    const double owed = 1200 - firstPeriod;
    // The same card as four places show it. Each has to give the same three figures; a place that
    // is missing from the answer reads as zeros and fails.
    for (const char* where : {"list_first", "list_service", "list_local", "chooser"}) {
        const QJsonObject figures = shown.value(QLatin1String(where)).toObject();
        const QString what = QString::fromLatin1(where) + QStringLiteral(": ") +
                             QString::fromUtf8(QJsonDocument(figures).toJson(QJsonDocument::Compact));
        QVERIFY2(sameMoney(figures.value(QStringLiteral("money")).toDouble(), balance), qPrintable(what));
        QVERIFY2(sameMoney(figures.value(QStringLiteral("debt")).toDouble(), balance - owed), qPrintable(what));
        QVERIFY2(sameMoney(figures.value(QStringLiteral("available")).toDouble(), 10000 + balance - owed),
                 qPrintable(what));
        // Not every place gives the totals. Where they are given, this card is the only account,
        // so they have to equal its own figures.
        if (figures.contains(QStringLiteral("installments"))) {
            QVERIFY2(sameMoney(figures.value(QStringLiteral("installments")).toDouble(), owed), qPrintable(what));
            QVERIFY2(sameMoney(figures.value(QStringLiteral("credit_total")).toDouble(), balance - owed),
                     qPrintable(what));
            QVERIFY2(sameMoney(figures.value(QStringLiteral("liability")).toDouble(), balance - owed),
                     qPrintable(what));
        }
    }
    QCOMPARE(a->stop(), 0);
}

void TestJourney::signUpAndResetThroughTheCodePages()
{
    std::unique_ptr<Device> d = device(TestEnvironment::newFolder(QStringLiteral("device-code")));
    QVERIFY(d);
    const QString mail = QStringLiteral("cy@example.com");
    // Asks for a code in the given mode, 0 to register and 1 to reset, and waits for it at the
    // service. The codes already shown for the address are counted first, so that the second call
    // does not take the first call's code.
    const auto ask = [&](int mode) {
        const qsizetype known = m_server->codesFor(mail).size();
        d->must(step("code_page_ask", {{"mode", mode}, {"mail", mail}}));
        return m_server->waitForCode(mail, known);
    };
    // A code that surely differs from the right one: 000000, or 111111 when the right one happens
    // to be 000000.
    const auto typo = [](const QString& code) {
        return code == QStringLiteral("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    };

    // Registration: only the service knows the code; a typo comes back to the code field.
    const QString code = ask(0);
    QVERIFY(!code.isEmpty());
    // A wrong code is still a step that succeeds, so must() is right here; the refusal is in the
    // fields "done" and "code_error".
    const QJsonObject wrong =
        d->must(step("code_page_next", {{"code", typo(code)}, {"name", "Cy"}, {"password", "first-pw"}}));
    QCOMPARE(wrong.value(QStringLiteral("done")).toBool(), false);
    QCOMPARE(wrong.value(QStringLiteral("code_error")).toString(), QStringLiteral("Wrong code, 4 tries left"));
    const QJsonObject registered =
        d->must(step("code_page_next", {{"code", code}, {"name", "Cy"}, {"password", "first-pw"}}));
    QCOMPARE(registered.value(QStringLiteral("done")).toBool(), true);
    const QString uid = registered.value(QStringLiteral("uid")).toString();
    QVERIFY(!uid.isEmpty());

    // A forgotten password, reset by a new code; the count of the typo was cleared by the right code.
    const QString recovery = ask(1);
    QVERIFY(!recovery.isEmpty());
    const QJsonObject again = d->must(step("code_page_next", {{"code", typo(recovery)}, {"password", "second-pw"}}));
    // Again 4 tries and not 3, which is how the cleared count shows.
    QCOMPARE(again.value(QStringLiteral("code_error")).toString(), QStringLiteral("Wrong code, 4 tries left"));
    const QJsonObject reset = d->must(step("code_page_next", {{"code", recovery}, {"password", "second-pw"}}));
    QCOMPARE(reset.value(QStringLiteral("done")).toBool(), true);
    // Sent through step(), since the refusal is expected and must() would fail the test. The old
    // password is tried before the new one, while nobody has signed in again.
    QVERIFY(!d->step(step("sign_in", {{"mail", mail}, {"password", "first-pw"}})).value(QStringLiteral("ok")).toBool());
    const QJsonObject signedIn = d->must(step("sign_in", {{"mail", mail}, {"password", "second-pw"}}));
    // The same user id as at registration: the reset changed the password and did not make another
    // user.
    QCOMPARE(signedIn.value(QStringLiteral("uid")).toString(), uid);
    QCOMPARE(d->stop(), 0);
}

ZV_TEST_MAIN(TestJourney)
#include "tst_journey.moc"
