// What one user's import files cannot take from the others on the
// zelvik-server program: a file of a user read at a time, files and
// workbooks beyond the reading bounds refused by the bound they passed, a
// retried file going on with its waiting batch, and a connection whose
// request is being answered kept whatever other clients open.

#include "core/shared_functions.h"
#include "model/import_pack.h"
#include "net/api/common_api.h"
#include "net/api/import_api.h"
#include "net/storage/http_object_storage_client.h"
#include "server/connection_guard.h"
#include "server/import_csv_bills.h"
#include "server/import_service.h"
#include "support/api_test_fixture.h"
#include "support/local_server_client.h"
#include "support/server_process.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/test_server.h"
#include "support/test_workbooks.h"

#include <QDir>
#include <QFile>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

/// A user of the service program, signed in.
struct ProgramUser : ServiceCaller
{
};

std::optional<ProgramUser> signUp(ServerProcess& service, const QString& mail)
{
    const std::optional<LoginData> login = service.signUp(mail, QStringLiteral("pw"));
    if (!login || !login->user || !login->token)
        return std::nullopt;
    return ProgramUser{{login->user->id, *login->token}};
}

/// Uploads `bytes` as an import file of the user acted as: its key, empty when refused.
QString uploadImportFile(const ProgramUser& user, const QByteArray& bytes)
{
    actAs(user);
    const QString path = QDir(TestEnvironment::newFolder(QStringLiteral("upload"))).filePath(QStringLiteral("f"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    file.close();
    const APIResult token = QCoro::waitFor(CommonAPI().getUploadToken(user.id, CommonAPI::kUploadImportFile));
    const QString key = _generateUploadFileKey(QStringLiteral("importfile/"));
    if (!token.isSuccess())
        return {};
    const ObjectPutResult put =
        QCoro::waitFor(HttpObjectStorageClient().putFile(path, key, token.dataAs<QString>(), {}));
    return put.isSuccess() ? key : QString();
}

/// The submission of an uploaded file into the user's default book, asked for and not waited for.
QCoro::Task<APIResult> submission(const ProgramUser& user, const QString& key, const QString& name = "f.csv",
                                  qint64 bookId = -1)
{
    actAs(user);
    return ImportAPI().submit(user.id, bookId, key, name, 1, -1, [](std::optional<int>, const std::optional<QString>&) {
        return false;
    });
}

APIResult submit(const ProgramUser& user, const QString& key, const QString& name = "f.csv", qint64 bookId = -1)
{
    return QCoro::waitFor(submission(user, key, name, bookId));
}

/// A CSV export whose `rows` rows all hold a time that does not read.
QByteArray unreadableTimes(int rows)
{
    QByteArray csv = "时间,金额\n";
    csv.reserve(rows * 4 + 16);
    for (int i = 0; i < rows; ++i)
        csv += "x,1\n";
    return csv;
}

QByteArray oneBill(const QString& remark)
{
    return QStringLiteral("时间,分类,类型,金额,账户1,备注\n2026-05-01 10:00:00,Food,支出,8,Cash,%1\n")
        .arg(remark)
        .toUtf8();
}

QByteArray workbookOf(const QList<QPair<QString, QByteArray>>& parts)
{
    return TestWorkbooks::xlsxOfParts(parts);
}

/// A sheet under a bill header whose rows are `row` (its "%1" the row's number) `count` times.
QByteArray sheetOf(const QByteArray& row, int count, const QByteArray& before = {})
{
    QByteArray xml = "<worksheet><sheetData>" + before +
                     "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>时间</t></is></c>"
                     "<c r=\"B1\" t=\"inlineStr\"><is><t>金额</t></is></c></row>";
    xml.reserve(xml.size() + count * (row.size() + 8));
    for (int i = 0; i < count; ++i)
        xml += QByteArray(row).replace("%1", QByteArray::number(i + 2));
    return xml + "</sheetData></worksheet>";
}

/// A raw connection to a loopback port.
std::unique_ptr<QTcpSocket> connectTo(quint16 port)
{
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(5000))
        return nullptr;
    return socket;
}

} // namespace

class TestServiceImportLimits : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ApiTestFixture>();
        m_service = std::make_unique<ServerProcess>(TestEnvironment::newFolder(QStringLiteral("service")));
        QVERIFY(m_service->start());
        m_service->applyToClient();
    }
    void cleanup()
    {
        m_service.reset();
        m_fixture.reset();
    }

    void timesAreReadInTheirForms_data();
    void timesAreReadInTheirForms();
    void oneUsersFilesLeaveTheOthersAnswered();
    void workbooksBeyondTheBoundsAreRefusedByName_data();
    void workbooksBeyondTheBoundsAreRefusedByName();
    void aRetriedFileGoesOnWithItsWaitingBatch();
    void aConnectionBeingAnsweredIsNeverClosedForRoom();

private:
    /// The last message the app showed of a refusal.
    QString told() const
    {
        const QStringList shown = m_fixture->toasts.texts();
        return shown.isEmpty() ? QString() : shown.last();
    }

    std::unique_ptr<ApiTestFixture> m_fixture;
    std::unique_ptr<ServerProcess> m_service;
};

void TestServiceImportLimits::timesAreReadInTheirForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("at"); // in UTC+8, the zone the rows are read in; invalid: not read
    const auto at = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(8 * 3600));
    };
    QTest::newRow("yyyy-MM-dd HH:mm:ss") << "2024-05-02 12:30:15" << at(2024, 5, 2, 12, 30, 15);
    QTest::newRow("yyyy-MM-dd H:mm:ss") << "2024-05-02 9:30:15" << at(2024, 5, 2, 9, 30, 15);
    QTest::newRow("yyyy-MM-dd HH:mm") << "2024-05-02 12:30" << at(2024, 5, 2, 12, 30);
    QTest::newRow("yyyy-MM-dd H:mm") << "2024-05-02 9:05" << at(2024, 5, 2, 9, 5);
    QTest::newRow("yyyy/M/d H:mm:ss") << "2024/5/2 9:30:15" << at(2024, 5, 2, 9, 30, 15);
    QTest::newRow("yyyy/MM/dd HH:mm") << "2024/05/02 23:59" << at(2024, 5, 2, 23, 59);
    QTest::newRow("yyyy-M-d H:mm:ss") << "2024-5-2 0:00:00" << at(2024, 5, 2);
    QTest::newRow("yyyy-M-d H:mm") << "2024-12-31 23:59" << at(2024, 12, 31, 23, 59);
    QTest::newRow("yyyy-MM-dd") << "2024-02-29" << at(2024, 2, 29);
    QTest::newRow("yyyy/M/d") << "2024/1/9" << at(2024, 1, 9);
    QTest::newRow("yyyy-M-d") << "1999-1-1" << at(1999, 1, 1);
    QTest::newRow("blanks around and between") << "  2024-05-02   12:30:15 " << at(2024, 5, 2, 12, 30, 15);
    QTest::newRow("no 29th of February") << "2023-02-29" << QDateTime();
    QTest::newRow("month 13") << "2024-13-01 10:00" << QDateTime();
    QTest::newRow("hour 24") << "2024-05-02 24:00" << QDateTime();
    QTest::newRow("minute 60") << "2024-05-02 10:60" << QDateTime();
    QTest::newRow("one-digit minute") << "2024-05-02 10:5" << QDateTime();
    QTest::newRow("two-digit year") << "24-05-02" << QDateTime();
    QTest::newRow("separators mixed") << "2024-05/02" << QDateTime();
    QTest::newRow("T between") << "2024-05-02T10:00:00" << QDateTime();
    QTest::newRow("text after") << "2024-05-02 10:00:00 pm" << QDateTime();
    QTest::newRow("not a time") << "yesterday" << QDateTime();
}

void TestServiceImportLimits::timesAreReadInTheirForms()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, at);
    const std::optional<ImportCsvBills> read =
        ImportCsvBills::fromRows({{"时间", "金额"}, {text, "5"}}, 8 * 3600);
    QVERIFY(read);
    if (!at.isValid()) {
        QVERIFY(read->bills.isEmpty());
        QCOMPARE(read->skipped.size(), 1);
        QCOMPARE(read->skipped.first().reason, ImportCsvBills::Reason::Time);
        return;
    }
    QCOMPARE(read->bills.size(), 1);
    QCOMPARE(read->bills.first().value("time").toInteger(), at.toSecsSinceEpoch());
}

void TestServiceImportLimits::oneUsersFilesLeaveTheOthersAnswered()
{
    const std::optional<ProgramUser> ann = signUp(*m_service, "ann@example.com");
    const std::optional<ProgramUser> bob = signUp(*m_service, "bob@example.com");
    QVERIFY(ann && bob);
    // Ann sends eight files of half a million rows at once, each a little different.
    QList<QString> keys;
    for (int i = 0; i < 8; ++i) {
        keys << uploadImportFile(*ann, unreadableTimes(500'000) + QByteArray::number(i) + ",1\n");
        QVERIFY(!keys.last().isEmpty());
    }
    const QString bobsKey = uploadImportFile(*bob, oneBill("bob's"));
    QVERIFY(!bobsKey.isEmpty());
    std::vector<QCoro::Task<APIResult>> anns;
    for (const QString& key : keys)
        anns.push_back(submission(*ann, key));
    const APIResult bobs = submit(*bob, bobsKey);
    QCOMPARE(bobs.ec, std::optional<int>(200));
    QCOMPARE(bobs.dataAs<ImportPack>().count, qint64(1));

    // Each of Ann's is refused: by the row bound when read, or at once while another of hers is.
    int busy = 0;
    int tooLarge = 0;
    for (QCoro::Task<APIResult>& task : anns) {
        const APIResult r = QCoro::waitFor(std::move(task));
        QVERIFY2(r.ec == std::optional<int>(ImportService::kBusy) || r.ec == std::optional<int>(ImportService::kTooLarge),
                 qPrintable(QString::number(r.ec.value_or(-1))));
        (r.ec == std::optional<int>(ImportService::kBusy) ? busy : tooLarge) += 1;
    }
    QVERIFY(tooLarge >= 1);
    const QStringList all = m_fixture->toasts.texts();
    QCOMPARE(all.size(), busy + tooLarge);
    bool namesTheBound = false;
    bool saysBusy = busy == 0;
    for (const QString& text : all) {
        namesTheBound = namesTheBound || text.contains(QStringLiteral("more than 200,000 rows"));
        saysBusy = saysBusy || text.contains(QStringLiteral("still being read"));
    }
    QVERIFY2(namesTheBound && saysBusy, qPrintable(all.join('\n')));

    // Nothing of Ann's was kept, and her next file is read as any other.
    const APIResult next = submit(*ann, uploadImportFile(*ann, oneBill("ann's")));
    QCOMPARE(next.ec, std::optional<int>(200));
    actAs(*ann);
    const APIResult packs = QCoro::waitFor(ImportAPI().packs(ann->id));
    QCOMPARE(packs.json->value("list").toArray().size(), 1);
}

void TestServiceImportLimits::workbooksBeyondTheBoundsAreRefusedByName_data()
{
    QTest::addColumn<QByteArray>("workbook");
    QTest::addColumn<QString>("reason");
    const QByteArray row = "<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>x</t></is></c></row>";
    QTest::newRow("rows") << workbookOf({{"xl/worksheets/sheet1.xml", sheetOf(row, 200'001)}})
                          << "more than 200,000 rows";
    // Blank rows give no bills, and still count: a sheet holds at most 1,048,576 rows.
    QTest::newRow("blank rows") << workbookOf({{"xl/worksheets/sheet1.xml", sheetOf("<row/>", 1'048'576)}})
                                << "more than 200,000 rows";
    QByteArray strings = "<sst>";
    for (int i = 0; i <= 2'000'000; ++i)
        strings += "<si/>";
    QTest::newRow("empty shared texts")
        << workbookOf({{"xl/sharedStrings.xml", strings + "</sst>"}, {"xl/worksheets/sheet1.xml", sheetOf(row, 1)}})
        << "more than 2,000,000 texts";
    QByteArray nested;
    for (int i = 0; i < 5'000'000; ++i)
        nested += "<a>";
    QTest::newRow("five million elements in a cell")
        << workbookOf({{"xl/worksheets/sheet1.xml",
                        sheetOf("<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is>" + nested, 1)}})
        << "nested more than 32 levels";
    // A cell in the last column of each row holds every cell left of it.
    QTest::newRow("cells far right")
        << workbookOf({{"xl/worksheets/sheet1.xml",
                        sheetOf("<row r=\"%1\"><c r=\"XFD%1\" t=\"inlineStr\"><is><t>x</t></is></c></row>", 700)}})
        << "more than 10,000,000 cells";
}

void TestServiceImportLimits::workbooksBeyondTheBoundsAreRefusedByName()
{
    QFETCH(QByteArray, workbook);
    QFETCH(QString, reason);
    QVERIFY(!workbook.isEmpty());
    const std::optional<ProgramUser> ann = signUp(*m_service, "ann@example.com");
    QVERIFY(ann);
    const APIResult refused = submit(*ann, uploadImportFile(*ann, workbook), "bills.xlsx");
    QCOMPARE(refused.ec, std::optional<int>(ImportService::kTooLarge));
    QVERIFY2(told().contains(reason), qPrintable(told()));

    // The service goes on: a workbook within the bounds is read.
    const QByteArray row = "<row r=\"%1\"><c r=\"A%1\" t=\"inlineStr\"><is><t>2026-05-01 10:00</t></is></c>"
                           "<c r=\"B%1\"><v>8</v></c></row>";
    const APIResult read =
        submit(*ann, uploadImportFile(*ann, workbookOf({{"xl/worksheets/sheet1.xml", sheetOf(row, 3)}})), "b.xlsx");
    QCOMPARE(read.ec, std::optional<int>(200));
    QCOMPARE(read.dataAs<ImportPack>().count, qint64(3));
}

void TestServiceImportLimits::aRetriedFileGoesOnWithItsWaitingBatch()
{
    const std::optional<ProgramUser> ann = signUp(*m_service, "ann@example.com");
    QVERIFY(ann);
    const QByteArray file = oneBill("lunch");
    const QString key = uploadImportFile(*ann, file);
    const APIResult first = submit(*ann, key);
    QCOMPARE(first.ec, std::optional<int>(200));
    const qint64 packId = first.dataAs<ImportPack>().id;

    // Its answer lost, the app sends the same key again, or uploads the file again:
    // the batch that waits for its confirmation is the answer, not "imported before".
    for (const QString& again : {key, uploadImportFile(*ann, file)}) {
        const APIResult retried = submit(*ann, again);
        QVERIFY2(retried.ec == std::optional<int>(200), qPrintable(told()));
        const ImportPack pack = retried.dataAs<ImportPack>();
        QCOMPARE(pack.id, packId);
        QCOMPARE(pack.count, qint64(1));
        QCOMPARE(pack.billlist.size(), 1);
    }
    actAs(*ann);
    QCOMPARE(QCoro::waitFor(ImportAPI().packs(ann->id)).json->value("list").toArray().size(), 1);

    // Once confirmed, the file was imported before.
    QCOMPARE(QCoro::waitFor(ImportAPI().confirmResult(ann->id, packId, true)).ec, std::optional<int>(200));
    QCOMPARE(submit(*ann, uploadImportFile(*ann, file)).ec, std::optional<int>(8888));
    QVERIFY2(told().contains(QStringLiteral("imported before")), qPrintable(told()));
}

void TestServiceImportLimits::aConnectionBeingAnsweredIsNeverClosedForRoom()
{
    TestServer router;
    ConnectionGuard::Limits limits;
    limits.maxConnections = 8;
    router.setConnectionLimits(limits);
    router.setCheckSignature(false);
    // The test answers the slow request when it chooses.
    std::optional<ServerRequest> held;
    router.setHandler("import", "submitfile", [&held](const ServerRequest& r) {
        held = r;
        return ServerReply::later();
    });
    QVERIFY(router.start());

    auto waiting = connectTo(router.port());
    QVERIFY(waiting);
    waiting->write("POST /import/submitfile HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n");
    QTRY_VERIFY(held.has_value());
    // Another client opens many more idle connections than the cap.
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 3 * limits.maxConnections; ++i) {
        idle.push_back(connectTo(router.port()));
        QVERIFY(idle.back());
    }
    // Each newcomer made room by closing an idle one, never the one being answered.
    QTRY_VERIFY(std::count_if(idle.begin(), idle.end(), [](const auto& s) {
                    return s->state() == QAbstractSocket::UnconnectedState;
                }) >= 2 * limits.maxConnections);
    QCOMPARE(waiting->state(), QAbstractSocket::ConnectedState);
    router.answerLater(*held, ServerReply::ok());
    QByteArray answer;
    QTRY_VERIFY((answer += waiting->readAll()).contains("\r\n\r\n"));
    QVERIFY2(answer.startsWith("HTTP/1.1 200"), answer.constData());

    // Answered, the connection waits like any other and makes room in its turn.
    for (int i = 0; i < limits.maxConnections; ++i)
        idle.push_back(connectTo(router.port()));
    QTRY_COMPARE(waiting->state(), QAbstractSocket::UnconnectedState);
}

ZV_TEST_MAIN(TestServiceImportLimits)
#include "tst_service_import_limits.moc"
