/*
 * Runs the import calls of ImportAPI end to end against ImportService, which is attached to a
 * local API server, a test storage and a BillSyncServer. A file is uploaded to get a key,
 * submitting the key parses the file into a waiting batch, and confirming turns the batch into
 * bills or drops it. The tests look at the client's parsed results, the toasts, and the bills and
 * batches held on the server side. ImportCsvReader is also tested directly, and workbooks must
 * give the same batch as the equivalent CSV text.
 */
#include "core/shared_functions.h"
#include "model/import_pack.h"
#include "model/import_platform.h"
#include "net/api/common_api.h"
#include "net/api/import_api.h"
#include "net/parser/import_result.h"
#include "net/storage/http_object_storage_client.h"
#include "server/bill_sync_server.h"
#include "server/import_csv_reader.h"
#include "server/import_service.h"
#include "support/test_main.h"
#include "support/test_workbooks.h"
#include "support/upload_test_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// An export as the payment platforms write it: lines about the account
// before the header, quoted fields with commas and line breaks, a closed
// trade and a row that is neither spending nor income.
QByteArray walletCsv()
{
    // Of the four data rows only lunch and salary become bills. Coffee has a closed trade and is
    // left out silently, while the fund purchase is reported as skipped.
    return QByteArrayLiteral("\xEF\xBB\xBF") +
           QStringLiteral("Account,someone@example.com\r\n"
                          "Period,2024-05-01 to 2024-05-31\r\n"
                          "\r\n"
                          "交易时间,交易分类,交易对方,商品说明,收/支,金额,收/付款方式,交易状态\r\n"
                          "2024-05-02 12:30:00,餐饮美食,\"Noodle, Bar\",\"Lunch\nwith "
                          "\"\"team\"\"\",支出,\"1,234.50\",余额宝,交易成功\r\n"
                          "2024-05-03 08:00:00,工资,ACME,Salary,收入,5000,银行卡,交易成功\r\n"
                          "2024-05-04 09:00:00,餐饮美食,Cafe,Coffee,支出,18,余额宝,交易关闭\r\n"
                          "2024-05-05 10:00:00,投资理财,Fund,Buy,不计收支,100,余额宝,交易成功\r\n")
               .toUtf8();
}

QByteArray rowsCsv(int count)
{
    // Row i has minute i modulo 60, amount i + 1 and remark "n" plus i: i = 61 gives 10:01, 62 and
    // n61. Times repeat after 60 rows, but the rows still differ. Equal counts give equal bytes,
    // which the repeated-file case relies on.
    QString text = QStringLiteral("时间,分类,类型,金额,账户1,备注\n");
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("2024-06-01 10:%1:00,Food,支出,%2,Cash,n%3\n")
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .arg(i + 1)
                    .arg(i);
    return text.toUtf8();
}

/// A platform's export as a table: lines before the header, a date cell, amounts as numbers.
QList<QVariantList> sheetRows()
{
    // The first time is a real date cell and the others are text, so both ways of storing a time
    // are read. The last row's "yesterday" is no time at all and has to end up in the skipped
    // list.
    return {{QStringLiteral("Account"), QStringLiteral("someone@example.com")},
            {QStringLiteral("交易时间"), QStringLiteral("交易分类"), QStringLiteral("交易对方"), QStringLiteral("收/支"),
             QStringLiteral("金额"), QStringLiteral("收/付款方式"), QStringLiteral("交易状态")},
            {QDateTime(QDate(2024, 5, 2), QTime(12, 30, 15)), QStringLiteral("餐饮美食"), QStringLiteral("Noodle Bar"),
             QStringLiteral("支出"), 1234.5, QStringLiteral("余额宝"), QStringLiteral("交易成功")},
            {QStringLiteral("2024-05-03 08:00:00"), QStringLiteral("工资"), QStringLiteral("ACME"),
             QStringLiteral("收入"), 5000, QStringLiteral("银行卡"), QStringLiteral("交易成功")},
            {QStringLiteral("2024-05-04 09:00:00"), QStringLiteral("餐饮美食"), QStringLiteral("Cafe"),
             QStringLiteral("支出"), 18, QStringLiteral("余额宝"), QStringLiteral("交易关闭")},
            {QStringLiteral("yesterday"), QStringLiteral("餐饮美食"), QStringLiteral("Cafe"), QStringLiteral("支出"),
             7, QStringLiteral("余额宝"), QStringLiteral("交易成功")}};
}

/// The same table as CSV text.
QByteArray sheetCsv()
{
    QString text;
    for (const QVariantList& row : sheetRows()) {
        QStringList fields;
        for (const QVariant& v : row) {
            // A date cell is written in the same form as the text times, seconds included; numbers
            // take their plain text, such as 1234.5.
            fields << (v.typeId() == QMetaType::QDateTime
                           ? v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                           : v.toString());
        }
        // Fields are joined without quoting, which holds only while no cell in sheetRows()
        // contains a comma, a quote or a line break.
        text += fields.join(u',') + u'\n';
    }
    return text.toUtf8();
}

} // namespace

class TestImportService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UploadTestFixture> f;
    // Built from the server of the fixture above, and itself passed to the import service below.
    // Confirmed bills arrive here, so the tests read it to see what was really stored.
    std::unique_ptr<BillSyncServer> bills;
    std::unique_ptr<ImportService> imports;
    const QString user = UploadTestFixture::kUser;

    // Returns the storage key that submit() expects. Another kind uploads the same bytes under a
    // different purpose, which the image token case in refusals() uses.
    QString upload(const QByteArray& bytes, int kind = CommonAPI::kUploadImportFile)
    {
        return UploadTestFixture::uploadImportFile(bytes, kind);
    }

    // Submits into book 12, which init() gives to the user, and blocks until the coroutine is
    // done. An assetId of -1 means that no account is chosen for the whole file.
    APIResult submit(const QString& key, const QString& name = QStringLiteral("f.csv"), qint64 assetId = -1,
                     qint64 platform = ImportService::kAlipay)
    {
        return QCoro::waitFor(ImportAPI().submit(user, 12, key, name, platform, assetId));
    }

    // A refused call shows the service's message to the user as a toast.
    QString refusal() const
    {
        // Toasts pile up during a test, so the last one belongs to the latest refused call. With
        // none shown the text is empty, and the contains() checks on it fail.
        const QStringList shown = f->api.toasts.texts();
        return shown.isEmpty() ? QString() : shown.last();
    }

private Q_SLOTS:
    void init()
    {
        // The order matters: the bill server needs the fixture's API server, and the import
        // service needs both of them and the storage.
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        // The batches' book, the user's.
        f->api.server.access().putBook(12, user);
        bills = std::make_unique<BillSyncServer>(f->api.server);
        imports = std::make_unique<ImportService>(f->api.server, f->storage, *bills);
        // A fixed time, so that results do not depend on when the tests run.
        imports->now = [] { return qint64(1717000000); };
        // The user owns one category, 工资, of type 1, in whichever book is asked for. Any other
        // category name in a file therefore counts as new.
        imports->categoriesOf = [](const QString&, qint64 bookId) {
            return QList<QJsonObject>{QJsonObject{{"id", 300},
                                                  {"name", QStringLiteral("工资")},
                                                  {"type", 1},
                                                  {"bookid", bookId},
                                                  {"sublist", QJsonArray()}}};
        };
        // The only account the user owns. 银行卡 in a file resolves to id 7, whereas 余额宝 and Cash are
        // unknown and count as new accounts.
        imports->assetsOf = [](const QString&) {
            return QList<QJsonObject>{QJsonObject{{"id", 7}, {"name", QStringLiteral("银行卡")}}};
        };
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), so nothing is destroyed while an object built
        // from it still exists.
        imports.reset();
        bills.reset();
        f.reset();
    }

    void csvReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("rows");
        // The literal is split after the mark because "a" is a hexadecimal digit and would
        // otherwise be taken into the \xBF escape.
        QTest::newRow("byte-order mark, CRLF") << QByteArray("\xEF\xBB\xBF"
                                                             "a,b\r\n1,2\r\n")
                                               << QList<QStringList>{{"a", "b"}, {"1", "2"}};
        // Inside quotes a comma and a CRLF are plain content, kept byte for byte, and a doubled
        // quote stands for one quote.
        QTest::newRow("quoted comma, line break and quote")
            << QByteArray("\"x,y\",\"l1\r\nl2\",\"say \"\"hi\"\"\"\n")
            << QList<QStringList>{{"x,y", "l1\r\nl2", "say \"hi\""}};
        // A line with nothing on it gives no row, but "a,," gives three fields and a single comma
        // gives two empty ones.
        QTest::newRow("empty lines dropped, empty fields kept")
            << QByteArray("\n\na,,\r\n\r\n,\n") << QList<QStringList>{{"a", "", ""}, {"", ""}};
        // A CR without LF ends a row as well, and the last row counts even though no line end
        // follows it.
        QTest::newRow("no final line end, lone CR")
            << QByteArray("a\rb,c") << QList<QStringList>{{"a"}, {"b", "c"}};
        // Two quotes make a row with one empty field, unlike a line with nothing on it, which is
        // dropped.
        QTest::newRow("quoted empty field") << QByteArray("\"\"\n") << QList<QStringList>{{""}};
        // The reader is handed bytes and no encoding name, so it has to tell this text from UTF-8
        // by its content.
        QStringEncoder gb("GB18030");
        QTest::newRow("GB18030") << QByteArray(gb.encode(QStringLiteral("金额,备注\n1,午饭\n")))
                                 << QList<QStringList>{{QStringLiteral("金额"), QStringLiteral("备注")},
                                                       {"1", QStringLiteral("午饭")}};
    }
    void csvReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, rows);
        QCOMPARE(ImportCsvReader::read(bytes), rows);
    }

    void platformsAreListed()
    {
        const APIResult r = QCoro::waitFor(ImportAPI().platforms(user));
        QVERIFY(r.isSuccess());
        const auto all = r.dataAs<QList<ImportPlatform>>();
        // The third platform is only counted; the ids and order of the first two are what this
        // test fixes.
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.at(0).id, std::optional<qint64>(ImportService::kAlipay));
        QCOMPARE(all.at(1).id, std::optional<qint64>(ImportService::kWeChat));
    }

    // Follows one batch through its whole life: submitted, confirmed, refused a second decision,
    // listed and deleted, with the stored bills checked along the way.
    void submitConfirmAndDelete()
    {
        const QString key = upload(walletCsv());
        QVERIFY(key.startsWith(QLatin1String("importfile/")));
        const APIResult submitted = submit(key, QStringLiteral("alipay.csv"));
        QVERIFY(submitted.isSuccess());
        const ImportPack pack = submitted.dataAs<ImportPack>();
        QCOMPARE(pack.count, qint64(2));
        QCOMPARE(pack.spend_count, std::optional<qint64>(1));
        QCOMPARE(pack.income_count, std::optional<qint64>(1));
        QCOMPARE(pack.transfer_count, std::optional<qint64>(0));
        // Only names the user does not have yet are announced. 工资 and 银行卡 exist already, so the
        // income list is empty and 余额宝 is the single new account.
        QCOMPARE(pack.new_spend_cates, QStringList{QStringLiteral("餐饮美食")});
        QCOMPARE(pack.new_income_cates, QStringList());
        QCOMPARE(pack.new_accounts, QStringList{QStringLiteral("余额宝")});
        QCOMPARE(pack.info->name, std::optional<QString>(QStringLiteral("alipay.csv")));
        // The platform's "neither" row is not dropped unseen.
        QCOMPARE(pack.skipped.size(), 1);
        // Rows are counted after parsing. The blank line does not count and the line break inside
        // the quoted lunch field starts no new row: two account lines, the header as 3, then lunch
        // 4, salary 5, coffee 6 and the fund 7.
        QCOMPARE(pack.skipped.at(0).row, qint64(7));
        QCOMPARE(pack.billlist.size(), 2);
        const ImportBill& lunch = pack.billlist.at(0);
        // The file has the quoted "1,234.50", so the thousands separator must be removed and not
        // read as a decimal comma or a field end.
        QCOMPARE(lunch.money, 1234.5);
        // The remark is the trade partner and the goods description joined by a space, with the
        // comma, line break and quotes of the original fields intact.
        QCOMPARE(lunch.remark, std::optional<QString>(QStringLiteral("Noodle, Bar Lunch\nwith \"team\"")));
        QCOMPARE(lunch.catename, std::optional<QString>(QStringLiteral("餐饮美食")));
        // The client's zone (Asia/Shanghai in the tests) places the time.
        QCOMPARE(lunch.time, QDateTime(QDate(2024, 5, 2), QTime(12, 30)).toSecsSinceEpoch());
        // Submitting only prepares a batch; no bill may exist before the user confirms.
        QVERIFY(bills->bills(user).isEmpty());

        const APIResult confirmed = QCoro::waitFor(ImportAPI().confirmResult(user, pack.id, true));
        QVERIFY(confirmed.isSuccess());
        const QList<Category> cates = confirmed.dataAs<ImportResult>().cates;
        // The answer to a confirmation carries just the categories it created, so the existing 工资
        // is not in it.
        QCOMPARE(cates.size(), 1);
        QCOMPARE(cates.at(0).name, std::optional<QString>(QStringLiteral("餐饮美食")));
        const QMap<qint64, QJsonObject> stored = bills->bills(user);
        QCOMPARE(stored.size(), 2);
        for (const QJsonObject& bill : stored) {
            // Each stored bill carries the id of its batch and the book chosen at submission,
            // although the confirmation itself does not name the book.
            QCOMPARE(bill.value("packid").toInteger(), pack.id);
            QCOMPARE(bill.value("bookid").toInteger(), qint64(12));
            // The _cate key must be gone once a bill is stored; the category is then given by
            // cateid.
            QVERIFY(!bill.contains("_cate"));
            // Type 1 is the salary row, which must use the ids the user already had. The lunch row
            // must point to the category returned by the confirmation and to a new account, whose
            // id is at least kFirstAssetId.
            if (bill.value("type").toInt() == 1) {
                QCOMPARE(bill.value("cateid").toInteger(), qint64(300));
                QCOMPARE(bill.value("assetid").toInteger(), qint64(7));
            } else {
                QCOMPARE(bill.value("cateid").toInteger(), *cates.at(0).id);
                QVERIFY(bill.value("assetid").toInteger() >= ImportService::kFirstAssetId);
            }
        }
        // A decided batch cannot be decided again.
        QCOMPARE(QCoro::waitFor(ImportAPI().confirmResult(user, pack.id, false)).ec,
                 std::optional<int>(ImportService::kNotFound));

        const APIResult listed = QCoro::waitFor(ImportAPI().packs(user));
        QCOMPARE(listed.dataAs<QList<ImportPack>>().size(), 1);
        // The list describes confirmed batches without repeating their bills, so billlist is empty
        // here although two bills are stored.
        QVERIFY(listed.dataAs<QList<ImportPack>>().at(0).billlist.isEmpty());

        // Deleting a confirmed batch takes its bills along; both the bill store and the list of
        // batches are empty afterwards.
        QVERIFY(QCoro::waitFor(ImportAPI().deletePack(user, pack.id)).isSuccess());
        QVERIFY(bills->bills(user).isEmpty());
        QVERIFY(QCoro::waitFor(ImportAPI().packs(user)).dataAs<QList<ImportPack>>().isEmpty());
    }

    // Confirming with false removes the batch itself and stores nothing, so unlike a confirmed
    // batch it is not kept in the list.
    void cancelDropsTheBatch()
    {
        const APIResult submitted = submit(upload(rowsCsv(3)));
        QVERIFY(submitted.isSuccess());
        const qint64 id = submitted.dataAs<ImportPack>().id;
        QVERIFY(QCoro::waitFor(ImportAPI().confirmResult(user, id, false)).isSuccess());
        QVERIFY(bills->bills(user).isEmpty());
        QVERIFY(imports->packsOf(user).isEmpty());
    }

    void linkedAccountAndPreviewLimit()
    {
        // The rows name the account Cash, which the user lacks. With account 7 given for the whole
        // file that name is ignored: no new account is announced and every stored bill gets id 7.
        const APIResult submitted =
            submit(upload(rowsCsv(80)), QStringLiteral("f.csv"), 7, ImportService::kWeChat);
        QVERIFY(submitted.isSuccess());
        const ImportPack pack = submitted.dataAs<ImportPack>();
        QCOMPARE(pack.count, qint64(80));
        // The preview in the answer stops at kPreviewBills while count still reports all 80 rows.
        QCOMPARE(pack.billlist.size(), ImportService::kPreviewBills);
        QVERIFY(pack.new_accounts.isEmpty());
        QVERIFY(QCoro::waitFor(ImportAPI().confirmResult(user, pack.id, true)).isSuccess());
        for (const QJsonObject& bill : bills->bills(user))
            QCOMPARE(bill.value("assetid").toInteger(), qint64(7));
    }

    void spreadsheetsReadAsTheirCsv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::newRow("xlsx") << TestWorkbooks::xlsx(sheetRows()) << QStringLiteral("alipay.xlsx");
        QTest::newRow("xls") << TestWorkbooks::xls(sheetRows()) << QStringLiteral("alipay.xls");
        // The content decides, whatever the name says.
        QTest::newRow("xlsx named csv") << TestWorkbooks::xlsx(sheetRows()) << QStringLiteral("alipay.csv");
    }
    void spreadsheetsReadAsTheirCsv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        // Both files stay in play as separate batches: the CSV one serves as the reference and is
        // never confirmed, so the bills counted at the end come from the spreadsheet alone.
        const APIResult fromCsv = submit(upload(sheetCsv()), QStringLiteral("alipay.csv"));
        QVERIFY(fromCsv.isSuccess());
        const APIResult fromSheet = submit(upload(bytes), name);
        QVERIFY2(fromSheet.isSuccess(), qPrintable(refusal()));
        const ImportPack csv = fromCsv.dataAs<ImportPack>();
        const ImportPack sheet = fromSheet.dataAs<ImportPack>();
        QCOMPARE(sheet.count, qint64(2));
        QCOMPARE(sheet.count, csv.count);
        QCOMPARE(sheet.new_spend_cates, csv.new_spend_cates);
        QCOMPARE(sheet.new_accounts, csv.new_accounts);
        QCOMPARE(sheet.billlist.size(), csv.billlist.size());
        // The sizes were compared just before, so the same index is valid in both lists.
        for (int i = 0; i < sheet.billlist.size(); ++i) {
            const ImportBill& a = sheet.billlist.at(i);
            const ImportBill& b = csv.billlist.at(i);
            QCOMPARE(a.type, b.type);
            QCOMPARE(a.money, b.money);
            QCOMPARE(a.time, b.time);
            QCOMPARE(a.catename, b.catename);
            QCOMPARE(a.remark, b.remark);
            QCOMPARE(a.fromact, b.fromact);
        }
        // Also checked against fixed values, since two equally wrong batches would pass the
        // comparison. The 15 seconds show that a date cell keeps its full precision.
        QCOMPARE(sheet.billlist.at(0).time, QDateTime(QDate(2024, 5, 2), QTime(12, 30, 15)).toSecsSinceEpoch());
        QCOMPARE(sheet.billlist.at(0).money, 1234.5);
        // The row whose time cannot be read is listed, in both.
        QCOMPARE(sheet.skipped.size(), 1);
        QCOMPARE(sheet.skipped.at(0).row, csv.skipped.at(0).row);
        QCOMPARE(sheet.skipped.at(0).row, qint64(6));
        QVERIFY(QCoro::waitFor(ImportAPI().confirmResult(user, sheet.id, true)).isSuccess());
        QCOMPARE(bills->bills(user).size(), 2);
    }

    void unreadableRowsAreListedWithTheirReason_data()
    {
        // Each row is one line of a file with the columns time, category, type, amount and
        // account. The reason is only the beginning of the expected message, because it is
        // compared with startsWith().
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("reason");
        QTest::newRow("time") << "2024-13-45 10:00:00,Food,支出,5,Cash" << "The time cannot be read";
        QTest::newRow("amount") << "2024-06-02 10:00:00,Food,支出,five,Cash" << "The amount cannot be read";
        QTest::newRow("type") << "2024-06-02 10:00:00,Food,Gift,5,Cash" << "The type is not known";
        QTest::newRow("debt") << "2024-06-02 10:00:00,,Debt - Lend,5,Cash"
                              << "Debt records are not imported";
        QTest::newRow("reimbursement record") << "2024-06-02 10:00:00,,报销记录,5,Cash"
                                              << "The bill this refund or reimbursement belongs to";
    }
    void unreadableRowsAreListedWithTheirReason()
    {
        QFETCH(QString, row);
        QFETCH(QString, reason);
        // The header is row 1, a good row is 2 and the tested line is 3. After it come a blank
        // line, a row of empty fields and a last good row. That one has the type 报销, which is
        // imported, whereas 报销记录 is refused.
        const QString text = QStringLiteral("时间,分类,类型,金额,账户1\n"
                                            "2024-06-01 10:00:00,Food,支出,12,Cash\n") +
                             row + QStringLiteral("\n\n,,,,\n2024-06-03 10:00:00,Food,报销,3,Cash\n");
        const APIResult submitted = submit(upload(text.toUtf8()));
        QVERIFY(submitted.isSuccess());
        const ImportPack pack = submitted.dataAs<ImportPack>();
        // The readable rows still come in; the empty line and the row of empty fields are not bills.
        QCOMPARE(pack.count, qint64(2));
        QCOMPARE(pack.skipped.size(), 1);
        QCOMPARE(pack.skipped.at(0).row, qint64(3));
        QVERIFY2(pack.skipped.at(0).reason.startsWith(reason), qPrintable(pack.skipped.at(0).reason));
        // The user gets the line back as it was in the file, next to its number and reason.
        QCOMPARE(pack.skipped.at(0).text, row);

        // A file of unreadable rows only says why.
        const APIResult none = submit(upload((QStringLiteral("时间,分类,类型,金额\n") + row).toUtf8()));
        // With no readable row the whole submission is refused, and the reasons move into the
        // message. The header is row 1 here too, so the tested line is named as row 2.
        QCOMPARE(none.ec, std::optional<int>(ImportService::kNoBills));
        QVERIFY2(refusal().contains(QStringLiteral("row 2: ") + reason),
                 qPrintable(refusal()));
    }

    void refusals_data()
    {
        // The kind selects the branch in refusals() that prepares the file or the arguments; ec is
        // what the client must report for it.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("ec");
        QTest::newRow("same key again") << "key" << 8888;
        QTest::newRow("same file again") << "bytes" << 8888;
        QTest::newRow("damaged xlsx") << "xlsx" << ImportService::kUnsupportedFile;
        QTest::newRow("cut xlsx") << "cutxlsx" << ImportService::kUnsupportedFile;
        QTest::newRow("damaged xls") << "xls" << ImportService::kUnsupportedFile;
        QTest::newRow("xls named text without a header") << "xlsname" << ImportService::kUnsupportedFile;
        QTest::newRow("no bills in file") << "empty" << ImportService::kNoBills;
        QTest::newRow("uploaded with an image token") << "imagetoken" << ImportService::kNotFound;
        QTest::newRow("never uploaded") << "missing" << ImportService::kNotFound;
        QTest::newRow("unknown platform") << "platform" << ImportService::kBadField;
        QTest::newRow("account of nobody") << "asset" << ImportService::kNotFound;
    }
    void refusals()
    {
        QFETCH(QString, kind);
        QFETCH(int, ec);
        std::optional<int> nested;
        // For a repeated file the client sees 8888, and the message is JSON text holding the
        // service's own code, which is kept for the check below. Other codes return false, so
        // their toast is still shown and refusal() can read it.
        AbsRequest::ErrorCallback onError = [&nested](std::optional<int> code,
                                                      const std::optional<QString>& msg) {
            if (code == 8888 && msg)
                nested = QJsonDocument::fromJson(msg->toUtf8()).object().value("code").toInt();
            return code == 8888;
        };
        QString key;
        QString name = QStringLiteral("f.csv");
        qint64 platform = ImportService::kAlipay;
        qint64 asset = -1;
        if (kind == QLatin1String("key") || kind == QLatin1String("bytes")) {
            key = upload(rowsCsv(2));
            const APIResult first = submit(key);
            QVERIFY(first.isSuccess());
            // Confirmed, the file is imported: a batch still waiting would be answered again.
            QVERIFY(QCoro::waitFor(ImportAPI().confirmResult(user, first.dataAs<ImportPack>().id, true)).isSuccess());
            // Without this the first key is simply submitted again. Here equal content is uploaded
            // once more, so the repeat must be recognised by the bytes.
            if (kind == QLatin1String("bytes"))
                key = upload(rowsCsv(2));
        } else if (kind == QLatin1String("xlsx")) {
            // Starts with the zip signature that xlsx files have, but no archive follows. The
            // length is given explicitly and covers all ten bytes.
            key = upload(QByteArray("PK\x03\x04 sheet", 10));
            name = QStringLiteral("bills.xlsx");
        } else if (kind == QLatin1String("cutxlsx")) {
            const QByteArray whole = TestWorkbooks::xlsx(sheetRows());
            // A real workbook without its last third. A zip archive keeps its directory at the
            // end, so the start looks right but the entries cannot be looked up.
            key = upload(whole.left(whole.size() * 2 / 3));
            name = QStringLiteral("bills.xlsx");
        } else if (kind == QLatin1String("xls")) {
            // The eight signature bytes of the compound file format used by xls, followed by
            // filler instead of a valid header.
            key = upload(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, 'x'));
            name = QStringLiteral("bills.xls");
        } else if (kind == QLatin1String("xlsname")) {
            // The same text as in the "empty" case below, and only the name differs: called .xls
            // it is refused as an unsupported file, called .csv as one without bills.
            key = upload("just,some\ntext,here\n");
            name = QStringLiteral("bills.xls");
        } else if (kind == QLatin1String("empty")) {
            key = upload("just,some\ntext,here\n");
        } else if (kind == QLatin1String("imagetoken")) {
            // The content is a good import file and the key exists, yet a key obtained for a bill
            // image must not be accepted for an import.
            key = upload(rowsCsv(2), CommonAPI::kUploadBillImage);
        } else if (kind == QLatin1String("missing")) {
            // Has the form of an import key, but nothing was stored under it.
            key = QStringLiteral("importfile/0123456789abcdef0123456789abcdef");
        } else if (kind == QLatin1String("platform")) {
            key = upload(rowsCsv(2));
            platform = 5;
        } else {
            key = upload(rowsCsv(2));
            // The user's only account is 7, so this id belongs to nobody.
            asset = 99;
        }
        // Called directly because submit() above takes no callback. No book is given here, while
        // the first submission of a repeated file used book 12, so a repeat is noticed whatever
        // the book.
        const APIResult r = QCoro::waitFor(ImportAPI().submit(user, -1, key, name, platform, asset, onError));
        QCOMPARE(r.ec, std::optional<int>(ec));
        // A damaged workbook is named as such, not as a file without bills.
        if (ec == ImportService::kUnsupportedFile)
            QVERIFY2(refusal().contains(QLatin1String("damaged")), qPrintable(refusal()));
        if (ec == 8888)
            QCOMPARE(nested, std::optional<int>(ImportService::kRepeatFile));
        // A refused submission leaves no batch behind. The single one in the two repeat cases is
        // the first submission, which was confirmed.
        QCOMPARE(imports->packsOf(user).size(),
                 kind == QLatin1String("key") || kind == QLatin1String("bytes") ? 1 : 0);
    }

    void anotherUsersBatchIsNotFound()
    {
        const APIResult submitted = submit(upload(rowsCsv(2)));
        QVERIFY(submitted.isSuccess());
        // The session changes only after the batch exists, so the batch still belongs to the first
        // user.
        f->api.signIn(QStringLiteral("3003"), QStringLiteral("other-token"));
        const qint64 id = submitted.dataAs<ImportPack>().id;
        // The answer is the same as for an id that does not exist, so the other user does not
        // learn that the batch is there.
        QCOMPARE(QCoro::waitFor(ImportAPI().deletePack(QStringLiteral("3003"), id)).ec,
                 std::optional<int>(ImportService::kNotFound));
        QCOMPARE(QCoro::waitFor(ImportAPI().confirmResult(QStringLiteral("3003"), id, true)).ec,
                 std::optional<int>(ImportService::kNotFound));
        // Neither the deletion nor the confirmation may have touched the owner's batch.
        QCOMPARE(imports->packsOf(user).size(), 1);
    }
};

ZV_TEST_MAIN(TestImportService)
#include "tst_import_service.moc"
