// What the CSV export writes, the service's import reads back: every bill
// type the export names (in either language), accounts, categories with
// their sub-categories, flags, remark, fee and coupon, the reimbursed mark
// and a foreign currency.

#include "core/core_hooks.h"
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/bill_balance_rule.h"
#include "model/category.h"
#include "model/import_pack.h"
#include "net/api/import_api.h"
#include "net/parser/import_result.h"
#include "server/bill_sync_server.h"
#include "server/import_service.h"
#include "support/bill_builder.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"
#include "ui/export/csv_exporter.h"

#include <QDir>
#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// Makes a category from a name and a type alone, with no id or parent link. Spending is the
// default; only the salary asks for the income type.
std::shared_ptr<const Category> category(const QString& name, int type = Category::kTypeSpend)
{
    return std::make_shared<const Category>(name, type);
}

/// One bill of each kind the import makes, with what the export writes of it.
QList<Bill> exportedBills()
{
    QList<Bill> bills;
    // The first bill is at 9:00 on 1 March 2026 and each next one an hour later, so the six times
    // differ. The check sorts by time and relies on that to pair what was stored with what was
    // written.
    qint64 at = localTime(2026, 3, 1, 9);
    // Appends a bill with ids counting from 100 and hands back the copy inside the list, so the
    // caller's edits land in what is exported. The reference holds only until the next call, since
    // an append may move the list's storage; finish one bill before starting another.
    const auto next = [&bills, &at](int type, double money) -> Bill& {
        Bill b = makeBill(100 + bills.size(), type, money, at);
        at += 3600;
        b.userid = UploadTestFixture::kUser;
        b.userName = QStringLiteral("Kim");
        bills << b;
        return bills.last();
    };
    Bill& lunch = next(Bill::kSpend, 12.5);
    lunch.parentCategory = category(QStringLiteral("Food"));
    lunch.category = category(QStringLiteral("Lunch"));
    lunch.fromact = QStringLiteral("Cash");
    // The comma and the quotation marks both have a meaning in CSV, so this text comes back whole
    // only if the writer quotes it and the reader undoes the quoting.
    lunch.remark = QStringLiteral("noodles, \"large\"");
    lunch.setFlag(BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget);

    Bill& salary = next(Bill::kIncome, 5000);
    salary.category = category(QStringLiteral("Salary"), Category::kTypeIncome);
    salary.fromact = QStringLiteral("Bank");
    salary.setFlag(BillExtra::kFlagNotBudget);

    Bill& move = next(Bill::kTransfer, 300);
    move.fromact = QStringLiteral("Bank");
    move.targetact = QStringLiteral("Cash");
    // A positive amount here and a negative one in the repayment below, so that both signs of the
    // shared field make the trip.
    move.setFeeOrCoupon(2.5);

    Bill& repay = next(Bill::kCreditRepay, 800);
    repay.fromact = QStringLiteral("Bank");
    repay.targetact = QStringLiteral("Credit card");
    repay.setFeeOrCoupon(-5);

    Bill& trip = next(Bill::kBaoxiao, 420);
    trip.category = category(QStringLiteral("Travel"));
    trip.fromact = QStringLiteral("Credit card");
    // A leading equals sign is what spreadsheets take for a formula. The remark must still come
    // back as exactly this text, with nothing added in front.
    trip.remark = QStringLiteral("=client visit");
    // The extra part is optional and has to exist before a field is written through it.
    if (!trip.extra)
        trip.extra = BillExtra();
    trip.extra->baoxiaoed = 1;

    Bill& abroad = next(Bill::kSpend, 30);
    // The same parent and sub-category as the first bill, which shows that the import makes the
    // pair once and uses it for both.
    abroad.parentCategory = category(QStringLiteral("Food"));
    abroad.category = category(QStringLiteral("Lunch"));
    abroad.fromact = QStringLiteral("Cash");
    CurrencyExtra usd;
    usd.srcSymbol = QStringLiteral("USD");
    usd.srcValue = 30;
    abroad.setCurrencyExtra(usd);
    return bills;
}

} // namespace

// Both tests take the same path: bills built in memory become CSV bytes, the bytes are submitted
// and confirmed, and the result is read from the bill server. Stored bills are paired with the
// originals by time or by type, not by id.
class TestExportImportRoundTrip : public QObject
{
    Q_OBJECT

private:
    // The bill server is built on this fixture's server, and the import service on the fixture and
    // the bill server. Keep the declaration order, so that members are destroyed from the last
    // user down to the fixture.
    std::unique_ptr<UploadTestFixture> f;
    std::unique_ptr<BillSyncServer> bills;
    std::unique_ptr<ImportService> imports;
    QString m_folder;
    QHash<QString, qint64> m_accounts; // name -> id, as the service knows them

private Q_SLOTS:
    void initTestCase()
    {
        m_folder = TestEnvironment::newFolder(QStringLiteral("round_trip"));
        KV::initAt(m_folder);
        CoreHooks::reset();
    }

    void init()
    {
        // Runs before each data row, so the account made by the English row is unknown again when
        // the Chinese one starts.
        f = std::make_unique<UploadTestFixture>();
        QVERIFY(f->started);
        bills = std::make_unique<BillSyncServer>(f->api.server);
        imports = std::make_unique<ImportService>(f->api.server, f->storage, *bills);
        // The user's accounts: two known by name, the credit card made by the import.
        m_accounts = {{QStringLiteral("Cash"), 11}, {QStringLiteral("Bank"), 12}};
        // The list is built from the map at each call, so an account added by the hook below is
        // included the next time the service asks.
        imports->assetsOf = [this](const QString&) {
            QList<QJsonObject> list;
            for (auto it = m_accounts.cbegin(); it != m_accounts.cend(); ++it)
                list << QJsonObject{{"id", it.value()}, {"name", it.key()}};
            return list;
        };
        // Records the id given to an account the import makes. Without it the comparisons on
        // "Credit card" would look up a name the map does not hold and expect id 0.
        imports->onAsset = [this](const QString&, const QJsonObject& asset) {
            m_accounts.insert(asset.value("name").toString(), asset.value("id").toInteger());
        };
        // With CNY as the base, the bill in USD is a foreign one.
        imports->baseCurrencyOf = [](const QString&) { return QStringLiteral("CNY"); };
    }
    void cleanup()
    {
        // The users go before what they use: imports holds on to the bill server, and both are
        // built on the fixture's server.
        imports.reset();
        bills.reset();
        f.reset();
    }

    void exportThenImportIsLossless_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("chineseMain");
        QTest::newRow("English") << QStringLiteral("en") << false;
        QTest::newRow("Chinese") << QStringLiteral("zh") << true;
    }
    // Compares the stored JSON field by field with the bills that were exported. The expected
    // account ids come from m_accounts, and the expected categories are names, because the
    // original bills carry no category ids.
    void exportThenImportIsLossless()
    {
        QFETCH(QString, language);
        QFETCH(bool, chineseMain);
        // The language has to be loaded before the file is built, because the export takes its
        // texts from it.
        S::load(AppLocale(language));
        const QList<Bill> original = exportedBills();
        CsvExporter exporter(QDir(m_folder).filePath(QStringLiteral("bills.csv")));
        exporter.setChineseMain(chineseMain);
        // buildCsv returns the text without the UTF-8 byte order mark, so the mark is put in front
        // here to give the upload the same start as an exported file.
        const QByteArray csv = QByteArrayLiteral("\xEF\xBB\xBF") + exporter.buildCsv(original);

        // An import takes two calls: submit answers with a pack telling what was read and skipped,
        // and confirmResult with that pack's id completes it.
        const APIResult submitted = QCoro::waitFor(ImportAPI().submit(
            UploadTestFixture::kUser, 12, UploadTestFixture::uploadImportFile(csv), QStringLiteral("bills.csv"),
            ImportService::kZelvik, -1));
        QVERIFY2(submitted.isSuccess(), qPrintable(f->api.toasts.texts().join(QLatin1Char('\n'))));
        const ImportPack pack = submitted.dataAs<ImportPack>();
        QVERIFY(pack.skipped.isEmpty());
        QCOMPARE(pack.count, qint64(original.size()));
        // Two bills name the credit card, as a target and as a source, yet it is listed once. Cash
        // and Bank are known already and must not appear.
        QCOMPARE(pack.new_accounts, QStringList{QStringLiteral("Credit card")});
        const APIResult confirmed =
            QCoro::waitFor(ImportAPI().confirmResult(UploadTestFixture::kUser, pack.id, true));
        QVERIFY(confirmed.isSuccess());
        // The book had no categories: every one the bills use was made, sub-categories under their parents.
        QHash<qint64, Category> made;
        for (const Category& c : confirmed.dataAs<ImportResult>().cates)
            made.insert(*c.id, c);
        // Turns a category id into the form the expected names have: "Food/Lunch" for a category
        // with a parent, "Travel" for one without. A missing parent id counts as -1 and so as no
        // parent.
        const auto categoryPath = [&made](qint64 id) -> QString {
            const Category c = made.value(id);
            const qint64 parent = c.parentid.value_or(-1);
            return parent > 0 ? made.value(parent).name.value_or(QString()) + u'/' + c.name.value_or(QString())
                              : c.name.value_or(QString());
        };

        QList<QJsonObject> stored = bills->bills(UploadTestFixture::kUser).values();
        // Checked before the loop, which indexes both lists with one counter; a shorter stored
        // list would be read past its end.
        QCOMPARE(stored.size(), original.size());
        std::sort(stored.begin(), stored.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value("time").toInteger() < b.value("time").toInteger();
        });
        for (int i = 0; i < original.size(); ++i) {
            const Bill& want = original.at(i);
            const QJsonObject& got = stored.at(i);
            const QJsonObject extra = got.value("extra").toObject();
            QCOMPARE(got.value("type").toInt(), want.type);
            QCOMPARE(got.value("money").toDouble(), want.money);
            QCOMPARE(got.value("time").toInteger(), want.time);
            QCOMPARE(got.value("remark").toString(), want.remark.value_or(QString()));
            // Transfers and repayments keep their accounts in fromid and targetid and have no
            // category. The other kinds here keep one account in assetid.
            if (want.type == Bill::kTransfer || want.type == Bill::kCreditRepay) {
                QCOMPARE(got.value("fromid").toInteger(), m_accounts.value(*want.fromact));
                QCOMPARE(got.value("targetid").toInteger(), m_accounts.value(*want.targetact));
                QVERIFY(!got.contains("cateid"));
            } else {
                QCOMPARE(got.value("assetid").toInteger(), m_accounts.value(*want.fromact));
                const QString wanted = want.parentCategory
                                           ? *want.parentCategory->name + u'/' + *want.category->name
                                           : *want.category->name;
                QCOMPARE(categoryPath(got.value("cateid").toInteger()), wanted);
                // Only the salary's category is of the income type, 1. The reimbursable trip uses
                // a spending category, 0.
                QCOMPARE(made.value(got.value("cateid").toInteger()).type, want.type == Bill::kIncome ? 1 : 0);
            }
            // Bills without an extra part are compared with a default one. JSON keys that are
            // absent read as 0 or as an empty string, so a field that was left out passes when its
            // default is expected.
            const BillExtra none;
            const BillExtra& e = want.extra ? *want.extra : none;
            QCOMPARE(extra.value("flag").toInt(), e.flag);
            QCOMPARE(extra.value("transfee").toDouble(), e.transfee);
            QCOMPARE(extra.value("baoxiaoed").toInt(), e.baoxiaoed);
            const QString currency = e.curr ? e.curr->srcSymbol.value_or(QString()) : QString();
            QCOMPARE(extra.value("curr").toObject().value("ss").toString(), currency);
        }
        // Both lunches share one "Food/Lunch" and the income category is of its own kind.
        QCOMPARE(made.size(), 4);
    }

    // Runs in the same two languages. The chineseMain column comes along but is not fetched by
    // this test.
    void refundsReimbursementsAndPicturesComeBack_data() { exportThenImportIsLossless_data(); }
    void refundsReimbursementsAndPicturesComeBack()
    {
        QFETCH(QString, language);
        S::load(AppLocale(language));
        // A 200 spending with two pictures and a 50 refund into the bank; a
        // taxi reimbursed in full into the bank; a refund of a bill the file
        // does not hold.
        const qint64 at = localTime(2026, 4, 1, 9);
        Bill spend = makeBill(300, Bill::kSpend, 200, at);
        spend.category = category(QStringLiteral("Shopping"));
        spend.fromact = QStringLiteral("Cash");
        // The second picture is a stored key and not a full address, so the comparison at the end
        // goes through parseRealImageUrls and not through this list.
        spend.images = QStringList{QStringLiteral("https://img.example.com/receipt.jpg"),
                                   QStringLiteral("bill/shirt_hg")};
        spend.extra = BillExtra();
        // The link is written on both sides: the spending lists refund 301 with its amount, and
        // the refund points back to 300. The import has to rebuild both with the new ids.
        spend.extra->rfds = BillIdAmounts{{301, 50}};
        Bill refund = makeBill(301, Bill::kRefund, 50, at + 60);
        refund.fromact = QStringLiteral("Bank");
        refund.extra = BillExtra();
        refund.extra->refundsid = 300;
        Bill taxi = makeBill(302, Bill::kBaoxiao, 80, at + 120);
        taxi.category = category(QStringLiteral("Travel"));
        taxi.fromact = QStringLiteral("Cash");
        taxi.extra = BillExtra();
        taxi.extra->bxs = BillIdAmounts{{303, 80}};
        Bill record = makeBill(303, Bill::kBaoxiaoRecord, 80, at + 180);
        record.fromact = QStringLiteral("Bank");
        record.extra = BillExtra();
        record.extra->bxsid = 302;
        Bill orphan = makeBill(304, Bill::kRefund, 10, at + 240);
        orphan.fromact = QStringLiteral("Cash");
        orphan.extra = BillExtra();
        orphan.extra->refundsid = 999;
        // The order decides the row numbers checked below: the header is row 1, spend is 2, refund
        // 3, taxi 4, record 5 and orphan 6.
        const QList<Bill> original{spend, refund, taxi, record, orphan};
        CsvExporter exporter(QDir(m_folder).filePath(QStringLiteral("linked.csv")));
        const QByteArray csv = QByteArrayLiteral("\xEF\xBB\xBF") + exporter.buildCsv(original);

        const APIResult submitted = QCoro::waitFor(
            ImportAPI().submit(UploadTestFixture::kUser, 12, UploadTestFixture::uploadImportFile(csv),
                               QStringLiteral("linked.csv"), ImportService::kZelvik, -1));
        QVERIFY2(submitted.isSuccess(), qPrintable(f->api.toasts.texts().join(QLatin1Char('\n'))));
        const ImportPack pack = submitted.dataAs<ImportPack>();
        // The refund without its bill is listed with the reason, in its row of the file.
        QCOMPARE(pack.count, qint64(4));
        QCOMPARE(pack.skipped.size(), 1);
        QCOMPARE(pack.skipped.at(0).row, qint64(6));
        // In the language of the request, which follows the system's locale.
        const QString why = pack.skipped.at(0).reason;
        QVERIFY2(why.startsWith(QStringLiteral("The bill this refund")) ||
                     why.startsWith(QStringLiteral("退款或报销记录所属的账单不在文件中")),
                 qPrintable(why));
        QVERIFY(
            QCoro::waitFor(ImportAPI().confirmResult(UploadTestFixture::kUser, pack.id, true)).isSuccess());

        // Looking bills up by type works because the four imported ones are of four different
        // types. A second refund would overwrite the first here, so it is pack.count above that
        // shows the orphan stayed out.
        QHash<int, Bill> byType;
        for (const QJsonObject& json : bills->bills(UploadTestFixture::kUser)) {
            ReadResult<Bill> read = Bill::fromJson(json);
            QVERIFY(read.hasValue());
            const Bill b = std::move(read).optional().value();
            QVERIFY2(BillBalanceRule::isImported(b), qPrintable(b.toString()));
            byType.insert(b.type, b);
        }
        QCOMPARE(byType.size(), 4);
        Bill gotSpend = byType.value(Bill::kSpend);
        const Bill gotRefund = byType.value(Bill::kRefund);
        Bill gotTaxi = byType.value(Bill::kBaoxiao);
        const Bill gotRecord = byType.value(Bill::kBaoxiaoRecord);
        // The pictures by the addresses the file holds.
        QCOMPARE(gotSpend.images.value_or(QStringList()),
                 CsvExporter::parseRealImageUrls(spend.images).split(QLatin1Char(',')));
        // The refund is the spending's, into the bank: the spending counts 150 again.
        QCOMPARE(gotSpend.extra->rfds, std::optional(BillIdAmounts{{gotRefund.id, 50}}));
        QCOMPARE(gotRefund.extra->refundsid, gotSpend.id);
        QCOMPARE(gotRefund.assetid, m_accounts.value(QStringLiteral("Bank")));
        // The refund bill itself is attached by hand before the real amount is asked for: 200 less
        // 50 gives 150.
        gotSpend.refundBills = QList<Bill>{gotRefund};
        QCOMPARE(gotSpend.getRealMoney(), 150.0);
        // The taxi is reimbursed by its record, in full: it counts nothing.
        QCOMPARE(gotTaxi.extra->bxs, std::optional(BillIdAmounts{{gotRecord.id, 80}}));
        // The reimbursement is carried by the linked record and its amount, so the separate mark,
        // which the trip in the other test uses, has to stay 0.
        QCOMPARE(gotTaxi.extra->baoxiaoed, 0);
        QCOMPARE(gotRecord.extra->bxsid, gotTaxi.id);
        gotTaxi.baoxiaoBills = QList<Bill>{gotRecord};
        QCOMPARE(gotTaxi.getRealMoney(), 0.0);
    }
};

ZV_TEST_MAIN(TestExportImportRoundTrip)
#include "tst_export_import_round_trip.moc"
