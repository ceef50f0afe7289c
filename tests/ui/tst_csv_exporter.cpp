/*
 * Checks the CSV export from a single cell up to the file on disk. A bill goes through parseData,
 * which gives 17 strings; appendField adds them to the text with quoting, and buildCsv joins the
 * titles and rows into UTF-8 bytes. startExport writes those bytes to the path behind a byte-order
 * mark and reports success or an error. The tests compare the result at each of these stages.
 * initTestCase has to run first, as it prepares the folder and the key-value store.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "model/category.h"
#include "support/bill_builder.h"
#include "support/file_bytes.h"
#include "support/local_date_time.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/export/csv_exporter.h"
#include "ui/export/export_factory.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace zv;
using namespace zv::test;

namespace {

// Spreadsheet programs use this mark to recognise UTF-8. It is kept apart from the titles because
// buildCsv does not include it; only the written file has it.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
// The titles stay Chinese even with setChineseMain(false). There is no line break at the end: each
// row brings its own in front, so an export without bills is exactly this text.
const QByteArray kHeader = QStringLiteral("ID,时间,分类,二级分类,类型,金额,币种,账户1,账户2,备注,已报销,手续费,优惠券,"
                                          "记账者,账单标记,账单图片,关联账单")
                               .toUtf8();

// Zero-based positions in the list from parseData, in the order of the titles above. The numbers
// left out are columns that the cells table does not test; wholeFile covers them.
enum Column
{
    ColCategory = 2,
    ColSubCategory = 3,
    ColAmount = 5,
    ColAccount1 = 7,
    ColRemark = 9,
    ColReimbursed = 10,
    ColFee = 11,
    ColCoupon = 12,
    ColMember = 13,
    ColFlag = 14,
    ColImages = 15,
    ColSource = 16,
};

using BillChange = std::function<void(Bill&)>;

// Creates the extra data only when it is absent. A second call therefore keeps what the first one
// set, which the row with both bxsid and refundsid relies on.
BillExtra& extraOf(Bill& b)
{
    if (!b.extra)
        b.extra = BillExtra();
    return *b.extra;
}

// Only the name matters to these tests, since names are what the category columns hold.
std::shared_ptr<const Category> category(const QString& name)
{
    return std::make_shared<const Category>(name, 0);
}

/// The CSV text of one field as the file holds it.
QString encoded(const QString& value)
{
    QString out;
    CsvExporter::appendField(out, value);
    return out;
}

} // namespace

// Lets a table row carry an edit to a basic bill instead of a finished bill. The macro must be at
// global scope and come before the first addColumn that uses the type.
Q_DECLARE_METATYPE(BillChange)

/// The bytes of the export file: byte-order mark, titles, one row per bill,
/// the text forms of numbers, quoting and the formula guard.
class TestCsvExporter : public QObject
{
    Q_OBJECT

private:
    QString m_folder;

private Q_SLOTS:
    // Runs once before the tests. The key-value store and the exported files share this new
    // folder, so no earlier data can affect the results.
    void initTestCase()
    {
        m_folder = TestEnvironment::newFolder(QStringLiteral("csv_export"));
        KV::initAt(m_folder);
        CoreHooks::reset();
    }

    // Pins the complete file byte for byte, with a spending that has a sub-category and a transfer
    // between two accounts.
    void wholeFile()
    {
        // The time is built as local time and expected back as local time, so the text does not
        // depend on the time zone of the machine.
        Bill spend = makeBill(7, Bill::kSpend, 12.5, localDateTime(2024, 3, 5, 8, 4, 9).toSecsSinceEpoch());
        spend.parentCategory = category(QStringLiteral("Food"));
        spend.category = category(QStringLiteral("Lunch"));
        spend.remark = QStringLiteral("noodles");
        spend.fromact = QStringLiteral("Cash");
        Bill transfer = makeBill(8, Bill::kTransfer, 100, localDateTime(2024, 12, 31, 23, 59, 59).toSecsSinceEpoch());
        transfer.fromact = QStringLiteral("Bank");
        transfer.targetact = QStringLiteral("Card");
        transfer.setFeeOrCoupon(2.5);

        const QString path = QDir(m_folder).filePath(QStringLiteral("whole.csv"));
        CsvExporter exporter(path);
        exporter.setChineseMain(false);
        // startExport is asynchronous; waitFor runs the event loop until the outcome is there.
        const ExportOutcome outcome = QCoro::waitFor(exporter.startExport(nullptr, {spend, transfer}));
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        // In the first row, seven commas follow the remark because columns 10 to 16 are empty. In
        // the second, the fee 2.5 is in column 11 and five empty columns follow it. Rows are
        // parted by CR LF, with none after the last. The ids 7 and 8 get the prefix zv, and the
        // transfer without a category is listed as Other.
        const QByteArray expected = kBom + kHeader + "\r\n"
                                    + "zv7,2024-03-05 08:04:09,Food,Lunch,Expense,12.5,CNY,Cash,,noodles,,,,,,,\r\n"
                                    + "zv8,2024-12-31 23:59:59,Other,,Transfer,100.0,CNY,Bank,Card,,,2.5,,,,,";
        QCOMPARE(fileBytes(path), expected);
    }

    void emptyListGivesTitlesOnly()
    {
        // buildCsv only returns bytes, so this path is never written.
        CsvExporter exporter(QStringLiteral("unused.csv"));
        QCOMPARE(exporter.buildCsv({}), kHeader);
        QCOMPARE(CsvExporter::getCsvTitle().size(), 17);
    }

    // Each row names the edit, the wording mode, the column and the field as it must look after
    // quoting.
    void cells_data()
    {
        QTest::addColumn<BillChange>("change");
        QTest::addColumn<bool>("chineseMain");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("field");

        // Amounts use the shortest digits that read back as the same double, with .0 added to
        // whole numbers. Fixed notation holds from 1e-6 up to 1e20; 1.5e-7 and 1e21 switch to an
        // exponent.
        const auto money = [](double value) { return BillChange([value](Bill& b) { b.money = value; }); };
        QTest::newRow("whole amount") << money(100) << false << int(ColAmount) << "100.0";
        QTest::newRow("tenth") << money(0.1) << false << int(ColAmount) << "0.1";
        QTest::newRow("zero") << money(0) << false << int(ColAmount) << "0.0";
        // The formula guard must leave amounts alone: -5 stays -5.0 here, while the remark -2
        // further down gets an apostrophe.
        QTest::newRow("negative stays a number") << money(-5) << false << int(ColAmount) << "-5.0";
        QTest::newRow("shortest round trip") << money(0.1 + 0.2) << false << int(ColAmount) << "0.30000000000000004";
        QTest::newRow("large fixed") << money(1e20) << false << int(ColAmount) << "100000000000000000000.0";
        QTest::newRow("from 1e21 exponent") << money(1e21) << false << int(ColAmount) << "1e+21";
        QTest::newRow("tiny exponent") << money(1.5e-7) << false << int(ColAmount) << "1.5e-7";
        QTest::newRow("1e-6 still fixed") << money(1e-6) << false << int(ColAmount) << "0.000001";

        // A comma, a double quote or a line break puts the field in quotes, and inner quotes are
        // doubled: a,"b becomes "a,""b". Single quotes and spaces need nothing.
        const auto remark = [](const QString& text) { return BillChange([text](Bill& b) { b.remark = text; }); };
        QTest::newRow("comma and quote") << remark(QStringLiteral("a,\"b")) << false << int(ColRemark)
                                         << "\"a,\"\"b\"";
        QTest::newRow("line break") << remark(QStringLiteral("one\r\ntwo")) << false << int(ColRemark)
                                    << "\"one\r\ntwo\"";
        QTest::newRow("plain remark bare") << remark(QStringLiteral("tea 'n' cake")) << false << int(ColRemark)
                                           << "tea 'n' cake";
        // A spreadsheet may run text that begins with =, +, -, @, a tab or a carriage return as a
        // formula. The apostrophe in front turns it back into text.
        QTest::newRow("formula") << remark(QStringLiteral("=SUM(A1)")) << false << int(ColRemark) << "'=SUM(A1)";
        // The apostrophe goes inside the quotes. In front of them, the field would no longer begin
        // with a quote and its comma would split it in two.
        QTest::newRow("formula with comma") << remark(QStringLiteral("=A1,B1")) << false << int(ColRemark)
                                            << "\"'=A1,B1\"";
        QTest::newRow("plus") << remark(QStringLiteral("+1")) << false << int(ColRemark) << "'+1";
        QTest::newRow("minus") << remark(QStringLiteral("-2")) << false << int(ColRemark) << "'-2";
        QTest::newRow("at") << remark(QStringLiteral("@cmd")) << false << int(ColRemark) << "'@cmd";
        QTest::newRow("tab") << remark(QStringLiteral("\tx")) << false << int(ColRemark) << "'\tx";
        // A leading carriage return needs both treatments, the apostrophe and the quotes; the tab
        // above needs only the apostrophe.
        QTest::newRow("carriage return") << remark(QStringLiteral("\rx")) << false << int(ColRemark) << "\"'\rx\"";
        // Only the first character counts for the guard.
        QTest::newRow("formula inside is text") << remark(QStringLiteral("a=b")) << false << int(ColRemark)
                                                << "a=b";
        // Account, category and member names are typed text too, so the guard covers them as well
        // as the remark.
        QTest::newRow("account formula")
            << BillChange([](Bill& b) { b.fromact = QStringLiteral("=HYPERLINK(\"x\")"); }) << false
            << int(ColAccount1) << "\"'=HYPERLINK(\"\"x\"\")\"";
        QTest::newRow("category formula")
            << BillChange([](Bill& b) { b.category = category(QStringLiteral("@Food")); }) << false
            << int(ColCategory) << "'@Food";

        // Addresses are joined by a comma, so two of them need quotes to stay in one column. These
        // full addresses pass through unchanged, unlike the short names in
        // imageAddressesInLargeForm.
        QTest::newRow("two images one field")
            << BillChange([](Bill& b) {
                   b.images = QStringList{QStringLiteral("https://img/1.jpg"), QStringLiteral("https://img/2.jpg")};
               })
            << false << int(ColImages) << "\"https://img/1.jpg,https://img/2.jpg\"";
        QTest::newRow("one image bare")
            << BillChange([](Bill& b) { b.images = QStringList{QStringLiteral("https://img/1.jpg")}; }) << false
            << int(ColImages) << "https://img/1.jpg";

        // The flag is a set of bits: 1 and 2 each have their own text, and 3 has both. Elsewhere
        // the two are simply joined as nc&nb, but the mainland text for 3 does not repeat the 不计
        // of the second part.
        const auto flag = [](int value) { return BillChange([value](Bill& b) { b.setFlag(value); }); };
        QTest::newRow("flags 3 mainland") << flag(3) << true << int(ColFlag) << "不计收支&预算";
        QTest::newRow("flags 3 elsewhere") << flag(3) << false << int(ColFlag) << "nc&nb";
        QTest::newRow("flag 1 mainland") << flag(1) << true << int(ColFlag) << "不计收支";
        QTest::newRow("flag 2 mainland") << flag(2) << true << int(ColFlag) << "不计预算";
        QTest::newRow("flag 1 elsewhere") << flag(1) << false << int(ColFlag) << "nc";
        QTest::newRow("flag 2 elsewhere") << flag(2) << false << int(ColFlag) << "nb";
        QTest::newRow("no flag") << flag(0) << true << int(ColFlag) << "";

        // Either id fills the same column, with the zv prefix that the ID column uses, so the
        // value can be matched to another row of the file.
        QTest::newRow("reimbursement source")
            << BillChange([](Bill& b) { extraOf(b).bxsid = 42; }) << false << int(ColSource) << "zv42";
        QTest::newRow("refund source")
            << BillChange([](Bill& b) { extraOf(b).refundsid = 42; }) << false << int(ColSource) << "zv42";
        // With both ids set, bxsid wins: 42 and 43 give zv42.
        QTest::newRow("reimbursement before refund")
            << BillChange([](Bill& b) {
                   extraOf(b).bxsid = 42;
                   extraOf(b).refundsid = 43;
               })
            << false << int(ColSource) << "zv42";

        // One signed value feeds two columns. Above zero it is the fee; below zero it is the
        // coupon, written without its sign, so -2.5 gives 2.5. Zero leaves the cell empty, whereas
        // a zero amount is written as 0.0.
        const auto fee = [](double value) { return BillChange([value](Bill& b) { b.setFeeOrCoupon(value); }); };
        QTest::newRow("fee in fee column") << fee(2.5) << false << int(ColFee) << "2.5";
        QTest::newRow("fee leaves coupon empty") << fee(2.5) << false << int(ColCoupon) << "";
        QTest::newRow("coupon leaves fee empty") << fee(-2.5) << false << int(ColFee) << "";
        QTest::newRow("coupon positive") << fee(-2.5) << false << int(ColCoupon) << "2.5";
        QTest::newRow("no fee") << fee(0) << false << int(ColFee) << "";

        // With a parent, the parent's name takes the first column and the bill's own category the
        // second. Without one, the own name moves to the first and the second stays empty.
        QTest::newRow("sub-category: parent first")
            << BillChange([](Bill& b) {
                   b.parentCategory = category(QStringLiteral("Food"));
                   b.category = category(QStringLiteral("Lunch"));
               })
            << false << int(ColCategory) << "Food";
        QTest::newRow("sub-category: own name second")
            << BillChange([](Bill& b) {
                   b.parentCategory = category(QStringLiteral("Food"));
                   b.category = category(QStringLiteral("Lunch"));
               })
            << false << int(ColSubCategory) << "Lunch";
        QTest::newRow("top-level: empty second")
            << BillChange([](Bill& b) { b.category = category(QStringLiteral("Food")); }) << false
            << int(ColSubCategory) << "";
        QTest::newRow("no category: other") << BillChange([](Bill&) {}) << false << int(ColCategory) << "Other";

        // The mark is 是 even outside the mainland wording.
        QTest::newRow("reimbursed")
            << BillChange([](Bill& b) {
                   b.type = Bill::kBaoxiao;
                   extraOf(b).baoxiaoed = 1;
               })
            << false << int(ColReimbursed) << "是";
        QTest::newRow("member name")
            << BillChange([](Bill& b) { b.userName = QStringLiteral("-Ann"); }) << false << int(ColMember)
            << "'-Ann";
    }

    // Tests one cell twice: as returned by parseData and then encoded, and as part of the text
    // from buildCsv.
    void cells()
    {
        QFETCH(BillChange, change);
        QFETCH(bool, chineseMain);
        QFETCH(int, column);
        QFETCH(QString, field);
        Bill bill = makeBill(1, Bill::kSpend, 1, localDateTime(2025, 1, 2, 3, 4, 5).toSecsSinceEpoch());
        // The base bill is a plain spending of 1, so whatever the tested column shows beyond that
        // comes from this edit.
        change(bill);
        CsvExporter exporter(QStringLiteral("unused.csv"));
        exporter.setChineseMain(chineseMain);
        const QStringList row = exporter.parseData(bill);
        QCOMPARE(row.size(), 17);
        QCOMPARE(encoded(row.at(column)), field);
        // The file holds the same field in the same place.
        const QString text = QString::fromUtf8(exporter.buildCsv({bill}));
        // The last column has no comma after it, so a source such as zv42 is found at the end of
        // the text instead.
        QVERIFY2(text.contains(u',' + field + u',') || text.endsWith(u',' + field), qPrintable(text));
    }

    // The texts cover one-byte, two-byte and four-byte characters, broken surrogates and quoting.
    // The fees add plain, negative and exponent numbers to the same row.
    void rowBytesAreTheCellsInUtf8_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fee");
        QTest::newRow("plain") << QStringLiteral("lunch") << 0.0;
        QTest::newRow("two-byte letters") << QStringLiteral("caf\u00e9 \u00fc") << 1.5;
        QTest::newRow("emoji") << QStringLiteral("tea \U0001F375") << -0.25;
        // Half a surrogate pair has no UTF-8 form of its own. Whatever QString::toUtf8 makes of it
        // is the expected result, both before another letter and, in the next row, at the end of a
        // cell.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83C)) + QStringLiteral("x") << 1e-7;
        QTest::newRow("lone low surrogate at the end") << QStringLiteral("x") + QChar(0xDF75) << 1e21;
        QTest::newRow("formula with comma and quote") << QStringLiteral("=SUM(A1,\"b\")") << 0.0;
        QTest::newRow("line breaks and a non-ASCII letter") << QStringLiteral("a\r\n\u00e9\"") << 3.0;
    }

    // Holds buildCsv to a simple reference: encode each cell with appendField, join with commas,
    // then convert the whole row with a single toUtf8.
    void rowBytesAreTheCellsInUtf8()
    {
        QFETCH(QString, text);
        QFETCH(double, fee);
        Bill bill = makeBill(7, Bill::kSpend, 12.5, localDateTime(2025, 3, 4, 5, 6, 7).toSecsSinceEpoch());
        // The same text goes into four columns, so it is tried with different neighbours on either
        // side.
        bill.remark = text;
        bill.fromact = text;
        bill.userName = text;
        bill.category = category(text);
        extraOf(bill).transfee = fee;
        CsvExporter exporter(QStringLiteral("unused.csv"));
        exporter.setChineseMain(true);
        QString expected;
        const QStringList row = exporter.parseData(bill);
        // The comma goes before each cell except the first, so the row ends without one.
        for (int i = 0; i < row.size(); ++i) {
            if (i)
                expected += u',';
            CsvExporter::appendField(expected, row.at(i));
        }
        QCOMPARE(exporter.buildCsv({bill}), kHeader + "\r\n" + expected.toUtf8());
    }

    // Short names become full addresses with a size suffix. The name ending in _hg gets !huge, the
    // other gets !webporigin, and no list at all gives an empty string.
    void imageAddressesInLargeForm()
    {
        const QString joined =
            CsvExporter::parseRealImageUrls(QStringList{QStringLiteral("a_hg"), QStringLiteral("b")});
        const QStringList urls = joined.split(u',');
        QCOMPARE(urls.size(), 2);
        QVERIFY2(urls.at(0).endsWith(QStringLiteral("a_hg!huge")), qPrintable(urls.at(0)));
        QVERIFY2(urls.at(1).endsWith(QStringLiteral("b!webporigin")), qPrintable(urls.at(1)));
        QVERIFY(urls.at(0).startsWith(QStringLiteral("http")));
        QCOMPARE(CsvExporter::parseRealImageUrls(std::nullopt), QString());
    }

    // The path holds three contents in turn: these old bytes, the first export and the second.
    // Only the last may remain.
    void exportingTwiceReplacesTheFile()
    {
        const QString path = QDir(m_folder).filePath(QStringLiteral("twice.csv"));
        QVERIFY(writeBytes(path, QByteArrayLiteral("old content that is longer than the new one")));
        const Bill first = makeBill(1, Bill::kSpend, 1, localDateTime(2025, 1, 2).toSecsSinceEpoch());
        const Bill second = makeBill(2, Bill::kIncome, 2, localDateTime(2025, 1, 3).toSecsSinceEpoch());
        std::unique_ptr<CsvExporter> exporter = ExportFactory::getExporter(path);
        QCOMPARE(exporter->file(), path);
        QVERIFY(QCoro::waitFor(exporter->startExport(nullptr, {first})).ok);
        // A new exporter for the same path, as a second export by the user would have; the
        // assignment destroys the first one.
        exporter = ExportFactory::getExporter(path);
        QVERIFY(QCoro::waitFor(exporter->startExport(nullptr, {second})).ok);
        const QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.startsWith(kBom));
        // Appending to the file would leave a second mark in the middle.
        QCOMPARE(bytes.count(kBom), 1);
        QCOMPARE(bytes, kBom + exporter->buildCsv({second}));
    }

    // The parent folders do not exist and the exporter must not create them. The failure has to
    // arrive as an outcome with a message, and no file may appear at the path.
    void writeErrorIsReported()
    {
        const QString path = QDir(m_folder).filePath(QStringLiteral("missing/folder/out.csv"));
        CsvExporter exporter(path);
        const ExportOutcome outcome = QCoro::waitFor(exporter.startExport(nullptr, {makeBill(1, 0, 1)}));
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }
};

ZV_TEST_MAIN(TestCsvExporter)
#include "tst_csv_exporter.moc"
