/*
 * Checks Bill from reading server JSON, through the database row, to the titles, amounts,
 * currencies, sort orders and pack rows worked out from it. Test texts go through obj() into
 * Bill::fromJson, and minimal() supplies a small valid bill that tests then alter. Three written
 * forms have to agree with each other: the object from toJson, the row from toDbJson and the bare
 * list from toDbValues. Hooks, storage and user settings are shared by the whole process, so
 * init() resets them, while tests that check titles load their language themselves.
 */
#include "core/core_hooks.h"
#include "core/image_host_config.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "support/fake_clock.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "model/json_read.h"
#include "model/json_utils.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace zv;

namespace {

// Test JSON is written with single quotes, which moc's lexer copes with.
QJsonObject obj(QString text)
{
    // The text is taken by value because replace() edits it in place. Each single quote becomes a
    // double one, so a test value cannot contain an apostrophe. Text that does not parse gives an
    // empty object, not an error.
    return QJsonDocument::fromJson(text.replace('\'', '"').toUtf8()).object();
}

// A bill as the server sends it, with every key.
const char* kFullBill =
    "{'id':1710000000000123456,'userid':'u1','bookid':1710000000000999999,'type':5,"
    "'remark':'lunch','money':12.5,'status':1,'cateid':1710000000000000077,'time':1700000000,"
    "'createtime':1700000001,'updatetime':1700000002,'assetid':1710000000000000011,"
    "'fromid':-1,'targetid':-1,'descinfo':'Cash',"
    "'category':{'id':77,'name':'Food','type':0,'sort':1,'icon':'i','userid':'u1',"
    "'parentid':-1,'editable':1,'level':1,'bookid':3},"
    "'extra':{'baoxiaoed':0,'baoxiaotime':0,'baoxiaov':-1,'transfee':0,'flag':3,"
    "'bxs':{'1710000000000000021':5}},"
    "'fromact':null,'targetact':null,'packid':1710000000000000031,'platform':120,"
    "'username':'Ann','bookname':null,'images':['a.jpg','http:\\/\\/x/b.png']}";

ReadResult<Bill> readText(const QString& text)
{
    return Bill::fromJson(obj(text));
}

// Each call returns a fresh bill with id 1, so two of them compare equal until an id changes. The
// empty userid matters in otherUserBill(), and there is no extra until a test or a setter makes
// one.
Bill minimal()
{
    auto r = readText("{'id':1,'type':0,'status':2,'time':10,'userid':'','money':3}");
    return *r;
}

} // namespace

class TestBill : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and data row, so that the userId hook set in otherUserBill()
    // or the base currency set in moneyInCurrency() does not carry over.
    void init()
    {
        CoreHooks::reset();
        KV::initAt(test::TestEnvironment::newFolder("bill"));
        UserApiConfigs::onLogout();
    }

    void idSurvivesJsonText()
    {
        // The id is far above 2^53, beyond which a double cannot hold each whole number, so a read
        // or write that went through a double could change its last digits.
        const QString text = QString::fromUtf8("{'id':1710000000000123456,'type':0,'status':2,'time':1,"
                                               "'userid':'u','money':1}");
        const auto bill = readText(text);
        QVERIFY2(bill.ok(), qPrintable(bill.error()));
        QCOMPARE(bill->id, qint64(1710000000000123456));
        const QByteArray written = QJsonDocument(bill->toJson()).toJson(QJsonDocument::Compact);
        // Searching the raw bytes also catches an id written in exponent form, which a comparison
        // of parsed values might let through.
        QVERIFY2(written.contains("\"id\":1710000000000123456"), written.constData());
        QCOMPARE(readText(QString::fromUtf8(written))->id, qint64(1710000000000123456));
    }

    void idSurvivesTheRow()
    {
        Bill b = minimal();
        // At this size neighbouring doubles are 256 apart, so four consecutive ids could not all
        // stay distinct after a detour through double. Being different, they also reveal two
        // swapped columns.
        b.id = 1710000000000123456;
        b.bookId = 1710000000000123457;
        b.packId = 1710000000000123458;
        b.cateid = 1710000000000123459;
        const QVariantMap row = b.toDbJson();
        QCOMPARE(row.value("id").toLongLong(), qint64(1710000000000123456));
        const auto back = Bill::fromJson(json::rowToJson(row));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QCOMPARE(back->id, qint64(1710000000000123456));
        QCOMPARE(back->bookId, qint64(1710000000000123457));
        QCOMPARE(back->packId, qint64(1710000000000123458));
        QCOMPARE(back->cateid, std::optional<qint64>(1710000000000123459));
    }

    void rowWithoutExtraAndImages()
    {
        Bill b = minimal();
        b.category = std::make_shared<const Category>(QStringLiteral("Food"), 0);
        const QVariantMap row = b.toDbJson();
        // The two missing values are stored differently: extra as the text "null", images as a
        // real null. The key for images must still be in the row.
        QCOMPARE(row.value("extra"), QVariant(QStringLiteral("null")));
        QVERIFY(row.contains("images"));
        QVERIFY(row.value("images").isNull());
        QVERIFY(!row.contains("category"));
        const auto back = Bill::fromJson(json::rowToJson(row));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        QVERIFY(!back->extra);
        // A null images column comes back as an empty list, not as no list. Code that wants to
        // know whether there are pictures should ask hasImages(), which is false for both.
        QCOMPARE(back->images, std::optional<QStringList>(QStringList()));
        QVERIFY(!back->hasImages());
        QVERIFY(!b.hasImages());
        QVERIFY(!back->category);
    }

    void rowKeepsEveryStoredValue()
    {
        const auto bill = readText(QString::fromUtf8(kFullBill));
        QVERIFY2(bill.ok(), qPrintable(bill.error()));
        const QVariantMap row = bill->toDbJson();
        // The escaped slashes in the source text are plain again after parsing, and the list is
        // stored as compact JSON text in one column.
        QCOMPARE(row.value("images").toString(), QStringLiteral("[\"a.jpg\",\"http://x/b.png\"]"));
        QVERIFY(row.value("extra").toString().startsWith('{'));
        const auto back = Bill::fromJson(json::rowToJson(row));
        QVERIFY2(back.ok(), qPrintable(back.error()));
        // Compares the JSON forms because == on bills looks at the id alone and would hide a lost
        // field.
        QJsonObject expected = bill->toJson();
        expected.insert("category", QJsonValue::Null); // no column for the category
        QCOMPARE(back->toJson(), expected);
    }

    void valuesAreTheRow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("every key") << QString::fromUtf8(kFullBill);
        QTest::newRow("minimal") << QStringLiteral("{'id':1,'type':0,'status':2,'time':10,'userid':'','money':3}");
        QTest::newRow("whole money, no category id, empty texts")
            << QStringLiteral("{'id':2,'type':1,'status':0,'time':-5,'userid':'u','money':-7.0,'remark':'',"
                              "'descinfo':'','fromact':'','targetact':'','username':'','bookname':'B',"
                              "'images':[]}");
        // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
        QTest::newRow("large ids, fractional money")
            << QStringLiteral("{'id':9007199254740993,'type':2,'status':1,'time':1700000000,'userid':'u',"
                              "'money':0.1,'fromid':9007199254740995,'targetid':1710000000000000011,"
                              "'packid':1710000000000000031,'extra':{'transfee':1.5}}");
    }

    // A pulled page's rows are written from these values: they must be the
    // row every other save writes.
    void valuesAreTheRow()
    {
        QFETCH(QString, text);
        const auto bill = readText(text);
        QVERIFY2(bill.ok(), qPrintable(bill.error()));
        const QVariantMap row = bill->toDbJson();
        // QVariantMap returns its keys in sorted order, so dbColumns() has to be sorted too, and
        // toDbValues() must follow the same order. A new column goes in at its sorted place in
        // both, or values land under the wrong names.
        QCOMPARE(Bill::dbColumns(), row.keys());
        const QVariantList values = bill->toDbValues();
        QCOMPARE(values.size(), row.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& expected = row.value(Bill::dbColumns().at(i));
            // QVariant's == can treat numbers of different types as equal, such as an int 1 and a
            // qint64 1. The type and the null state are therefore compared separately.
            QVERIFY2(values.at(i) == expected && values.at(i).metaType() == expected.metaType() &&
                         values.at(i).isNull() == expected.isNull(),
                     qPrintable(Bill::dbColumns().at(i)));
        }
    }

    void jsonFormRoundTrip()
    {
        const auto bill = readText(QString::fromUtf8(kFullBill));
        QVERIFY2(bill.ok(), qPrintable(bill.error()));
        // Requires that null members are written as null and not left out, since the input holds
        // such keys. Key order plays no part in comparing two QJsonObjects.
        QCOMPARE(bill->toJson(), obj(QString::fromUtf8(kFullBill)));
        QCOMPARE(bill->category->name, std::optional<QString>("Food"));
        QCOMPARE(bill->platform, 120);
        QCOMPARE(bill->images->size(), 2);
        QCOMPARE(bill->toJson().keys().size(), 24);
    }

    void defaults()
    {
        const Bill b;
        // -1 stands for "no id" in these fields, which are plain numbers, whereas a missing cateid
        // is an empty optional.
        QCOMPARE(b.id, qint64(-1));
        QCOMPARE(b.status, Bill::kStatusChanged);
        QCOMPARE(b.bookId, qint64(-1));
        QCOMPARE(b.assetid, qint64(-1));
        QCOMPARE(b.packId, qint64(-1));
        QCOMPARE(b.platform, 0);
        QVERIFY(!b.isGroupLast);
        QVERIFY(!b.packBills);
        const QJsonObject j = b.toJson();
        // These also prove that the keys are present: value() on a missing key gives undefined,
        // for which isNull() is false.
        QVERIFY(j.value("extra").isNull());
        QVERIFY(j.value("images").isNull());
        QVERIFY(j.value("remark").isNull());
    }

    void lenientReading_data()
    {
        QTest::addColumn<QString>("extraKeys"); // merged into a minimal valid bill
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        // The book id may be a number in text form, and absent or null means -1. Text that is not
        // a number fails the whole bill instead of falling back to -1.
        QTest::newRow("book id as text") << "{'bookid':'12'}" << true << "bookId"
                                         << "12";
        QTest::newRow("book id absent") << "{}" << true << "bookId"
                                        << "-1";
        QTest::newRow("book id null") << "{'bookid':null}" << true << "bookId"
                                      << "-1";
        QTest::newRow("book id bad text") << "{'bookid':'b12'}" << false << ""
                                          << "";
        QTest::newRow("platform absent") << "{}" << true << "platform"
                                         << "0";
        QTest::newRow("platform null") << "{'platform':null}" << true << "platform"
                                       << "0";
        // Platform has a default for absent and null as bookid does, but refuses text even when it
        // holds a number.
        QTest::newRow("platform text") << "{'platform':'1'}" << false << ""
                                       << "";
        QTest::newRow("images absent") << "{}" << true << "images"
                                       << "<none>";
        QTest::newRow("images null") << "{'images':null}" << true << "images"
                                     << "";
        QTest::newRow("images list") << "{'images':['a','b']}" << true << "images"
                                     << "a|b";
        // After obj() swaps the quotes, the escaped ones become \" inside a JSON string, so the
        // value is the text ["a",null,"b"]. The null entry is dropped, whereas a number entry, two
        // rows below, fails the bill.
        QTest::newRow("images json text") << "{'images':'[\\'a\\',null,\\'b\\']'}" << true << "images"
                                          << "a|b";
        QTest::newRow("images number entry") << "{'images':['a',1]}" << false << ""
                                             << "";
        QTest::newRow("images bad text") << "{'images':'a.jpg'}" << false << ""
                                         << "";
        // The two times never fail here: '170' is read as 170, and the unreadable 'x' becomes 0.
        QTest::newRow("times lenient") << "{'createtime':'170','updatetime':'x'}" << true << "times"
                                       << "170/0";
        // Text is accepted because the database row stores extra that way. The text "null" and an
        // empty list both mean that there is no extension.
        QTest::newRow("extra as text") << "{'extra':'{\\'flag\\':1}'}" << true << "flag"
                                       << "1";
        QTest::newRow("extra text null") << "{'extra':'null'}" << true << "flag"
                                         << "<none>";
        QTest::newRow("extra empty list") << "{'extra':[]}" << true << "flag"
                                          << "<none>";
        QTest::newRow("extra bad text") << "{'extra':'{'}" << false << ""
                                        << "";
        QTest::newRow("extra bad fee") << "{'extra':{'transfee':'x'}}" << false << ""
                                       << "";
        // An empty object counts as no category, but one that has an id and lacks its type fails
        // the bill. An empty list is refused here, although extra accepts one.
        QTest::newRow("category empty object") << "{'category':{}}" << true << "category"
                                               << "<none>";
        QTest::newRow("category list") << "{'category':[]}" << false << ""
                                       << "";
        QTest::newRow("category without type") << "{'category':{'id':1}}" << false << ""
                                               << "";
        // The id has no fallback: text, null and a fraction are each refused. Compare assetid
        // below, which also refuses text but reads null as -1.
        QTest::newRow("id text") << "{'id':'1'}" << false << ""
                                 << "";
        QTest::newRow("id null") << "{'id':null}" << false << ""
                                 << "";
        QTest::newRow("id fraction") << "{'id':1.5}" << false << ""
                                     << "";
        QTest::newRow("userid null") << "{'userid':null}" << false << ""
                                     << "";
        QTest::newRow("money text") << "{'money':'3'}" << false << ""
                                    << "";
        QTest::newRow("money null") << "{'money':null}" << false << ""
                                    << "";
        QTest::newRow("money integer") << "{'money':3}" << true << "money"
                                       << "3";
        QTest::newRow("asset id text") << "{'assetid':'3'}" << false << ""
                                       << "";
        QTest::newRow("asset id null") << "{'assetid':null}" << true << "assetid"
                                       << "-1";
        QTest::newRow("remark number") << "{'remark':12}" << false << ""
                                       << "";
        QTest::newRow("cate id null") << "{'cateid':null}" << true << "cateid"
                                      << "<none>";
    }

    void lenientReading()
    {
        QFETCH(QString, extraKeys);
        QFETCH(bool, ok);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        QJsonObject o = obj("{'id':1,'type':0,'status':2,'time':10,'userid':'u','money':3.5}");
        const QJsonObject add = obj(extraKeys);
        // insert() replaces a key that is already there, so the row's value overrides the valid
        // one and the rest of the bill stays correct.
        for (auto it = add.begin(); it != add.end(); ++it)
            o.insert(it.key(), it.value());
        const auto r = Bill::fromJson(o);
        QCOMPARE(r.ok(), ok);
        if (!ok) {
            // The prefix is the same when the fault lies in a nested extra or category, as in the
            // "extra bad fee" row.
            QVERIFY(r.error().startsWith("Bill: "));
            return;
        }
        const Bill& b = *r;
        QString got;
        if (field == "bookId")
            got = QString::number(b.bookId);
        else if (field == "platform")
            got = QString::number(b.platform);
        else if (field == "images")
            got = b.images ? b.images->join('|') : QStringLiteral("<none>");
        else if (field == "times")
            got = QStringLiteral("%1/%2").arg(b.createtime).arg(b.updatetime);
        else if (field == "flag")
            got = b.extra ? QString::number(b.extra->flag) : QStringLiteral("<none>");
        else if (field == "category")
            got = b.category ? b.category->toString() : QStringLiteral("<none>");
        else if (field == "money")
            got = QString::number(b.money);
        else if (field == "assetid")
            got = QString::number(b.assetid);
        else if (field == "cateid")
            got = b.cateid ? QString::number(*b.cateid) : QStringLiteral("<none>");
        QCOMPARE(got, expected);
    }

    void classification()
    {
        Bill b = minimal();
        QVERIFY(b.isAllSpend());
        b.type = Bill::kDebtInterestOut;
        QVERIFY(b.isAllSpend());
        b.type = Bill::kDebtInterestIn;
        QVERIFY(b.isAllIncome());
        QVERIFY(!b.canRefund());
        b.type = Bill::kBaoxiao;
        QVERIFY(b.canRefund());
        QVERIFY(!b.isNotCount());
        QVERIFY(!b.hasBaoxiaoedCompat());
        // setFlag creates the extension that the minimal bill lacks, and the direct writes to
        // b.extra below depend on it. Flag 2 takes the bill out of the budget but still counts it.
        b.setFlag(2);
        QVERIFY(!b.isNotCount());
        QVERIFY(b.isNotBudget());
        b.extra->baoxiaoed = 1;
        QVERIFY(b.hasBaoxiaoedOld());
        QVERIFY(b.hasBaoxiaoedCompat());
        b.targetid = 44;
        // The target id is read as the reimbursement account only while baoxiaoed is set. After it
        // returns to 0 the answer is -1, though targetid still holds 44.
        QCOMPARE(b.getBaoxiaoAssetIdOld(), qint64(44));
        b.extra->baoxiaoed = 0;
        QCOMPARE(b.getBaoxiaoAssetIdOld(), qint64(-1));
        b.extra->bxs = BillIdAmounts{{7, 1.0}};
        QVERIFY(b.hasBaoxiaoEdV2());
        QVERIFY(b.isSubBill(7));
        QVERIFY(!b.isSubBill(8));
        // Undoing the reimbursement empties bxs but keeps the map itself. Test for entries, not
        // for the presence of the optional.
        b.markUnBaoxiao();
        QVERIFY(!b.hasBaoxiaoEdV2());
        QVERIFY(b.extra->bxs);
        b.extra->rfds = BillIdAmounts{{8, 1.0}};
        // isSubBill looks in both maps: 7 was found through bxs above, and 8 is found through
        // rfds.
        QVERIFY(b.isSubBill(8));
        QVERIFY(b.hasRefunded());
        b.type = Bill::kSpend;
        b.extra->baoxiaoed = 1;
        QVERIFY(!b.hasBaoxiaoedOld()); // only reimbursable bills
    }

    void otherUserBill()
    {
        Bill b = minimal();
        // Null, or nobody signed in, answers false. Once a user is known, a bill with an empty
        // user id counts as someone else's.
        QVERIFY(!Bill::isOtherUserBill(nullptr));
        QVERIFY(!Bill::isOtherUserBill(&b)); // nobody signed in
        CoreHooks::userId = [] { return QStringLiteral("u1"); };
        QVERIFY(Bill::isOtherUserBill(&b)); // empty user id
        b.userid = "u1";
        QVERIFY(!Bill::isOtherUserBill(&b));
        b.userid = "u2";
        QVERIFY(Bill::isOtherUserBill(&b));
    }

    void debtAccounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("current"); // field holding the debt or loan account
        QTest::addColumn<QString>("about");   // field holding the other account

        // In types 4, 6, 7 and 9 assetid holds the debt or loan account. The other account is
        // targetid for 4 and 6, and fromid for 7 and 9.
        QTest::newRow("receive") << 4 << "assetid"
                                 << "targetid";
        QTest::newRow("borrow") << 6 << "assetid"
                                << "targetid";
        QTest::newRow("lend") << 7 << "assetid"
                              << "fromid";
        QTest::newRow("repay") << 9 << "assetid"
                               << "fromid";
        // Interest bills turn this round: the debt or loan account sits in fromid and the other
        // one in assetid.
        QTest::newRow("interest out") << 10 << "fromid"
                                      << "assetid";
        QTest::newRow("interest in") << 11 << "fromid"
                                     << "assetid";
        QTest::newRow("spending") << 0 << ""
                                  << "";
        QTest::newRow("transfer") << 2 << ""
                                  << "";
    }

    void debtAccounts()
    {
        QFETCH(int, type);
        QFETCH(QString, current);
        QFETCH(QString, about);
        Bill b;
        b.type = type;
        b.assetid = 1;
        b.fromid = 2;
        b.targetid = 3;
        // Captures the bill by reference, so the same lambda reads the new ids after the setters
        // have run. An empty name gives -1, which is what both getters must return for types
        // outside debts and loans.
        const auto field = [&b](const QString& name) {
            return name == "assetid"    ? b.assetid
                   : name == "fromid"   ? b.fromid
                   : name == "targetid" ? b.targetid
                                        : -1;
        };
        QCOMPARE(b.getDebtCurrentAssetId(), field(current));
        QCOMPARE(b.getDebtAboutAssetId(), field(about));
        b.setDebtCurrentAsset(100);
        b.setDebtAboutAsset(200);
        if (current.isEmpty()) {
            // For those types the setters must do nothing: writing 100 or 200 into a spending or
            // transfer would overwrite a real account id.
            QCOMPARE(std::make_tuple(b.assetid, b.fromid, b.targetid),
                     std::make_tuple(qint64(1), qint64(2), qint64(3)));
        } else {
            QCOMPARE(field(current), qint64(100));
            QCOMPARE(field(about), qint64(200));
        }
    }

    void setters()
    {
        Bill b;
        // Setting a fee makes the extension even when the fee is 0, and its other fields start
        // from their defaults, such as -1 for bxsid.
        b.setFeeOrCoupon(0);
        QVERIFY(b.extra);
        QCOMPARE(b.extra->transfee, 0.0);
        QCOMPARE(b.extra->bxsid, qint64(-1));
        b.setCurrencyExtra(std::nullopt);
        QVERIFY(b.extra);

        Bill c;
        c.setCurrencyExtra(std::nullopt);
        QVERIFY(!c.extra); // clearing makes no extension
        CurrencyExtra curr;
        curr.srcSymbol = "USD";
        c.setCurrencyExtra(curr);
        QCOMPARE(c.extra->curr->srcSymbol, std::optional<QString>("USD"));
        c.setCurrencyExtra(std::nullopt);
        // Clearing removes the currency part and leaves the extension in place, because it may
        // hold other data such as a fee.
        QVERIFY(c.extra);
        QVERIFY(!c.extra->curr);

        Bill t;
        t.setTransfer(1, "Cash", 2, "Bank");
        QCOMPARE(t.descinfo, std::optional<QString>("Cash->Bank"));
        QCOMPARE(t.fromid, qint64(1));
        QCOMPARE(t.targetid, qint64(2));
        // An asset without a name also clears the description, so the old "Cash->Bank" does not
        // stay behind.
        t.setAsset(-1, std::nullopt);
        QCOMPARE(t.assetid, qint64(-1));
        QVERIFY(!t.descinfo);
    }

    void sorting()
    {
        const auto make = [](qint64 id, qint64 time, qint64 pack, double money) {
            Bill b;
            b.id = id;
            b.time = time;
            b.packId = pack;
            b.money = money;
            return b;
        };
        const auto ids = [](const QList<Bill>& list) {
            QList<qint64> out;
            for (const Bill& b : list)
                out << b.id;
            return out;
        };
        QList<Bill> list{make(1, 5, 2, 1), make(2, 5, 1, 9), make(3, 9, -1, 9), make(4, 5, 1, 3)};
        // Equal times are ordered by pack id and then by id. Bills 1, 2 and 4 share time 5, so
        // pack 1 comes first with 2 and 4, then pack 2 with bill 1. Bill 3 at time 9 ends the
        // list.
        Bill::sortByTime(list, false);
        QCOMPARE(ids(list), (QList<qint64>{2, 4, 1, 3}));
        // Newest first is the default and gives the exact reverse, tie-breaks included.
        Bill::sortByTime(list);
        QCOMPARE(ids(list), (QList<qint64>{3, 1, 4, 2}));
        // Largest amount first. Bills 3 and 2 both have 9, and 3 stays ahead as it was before the
        // call.
        Bill::sortByMoney(list);
        QCOMPARE(ids(list), (QList<qint64>{3, 2, 4, 1}));
    }

    void sortBySourceBill()
    {
        const auto record = [](qint64 id, qint64 time, qint64 bxsid) {
            Bill b;
            b.id = id;
            b.type = Bill::kBaoxiaoRecord;
            b.time = time;
            // A bxsid of 0 tells this helper to build no extension, which gives a record without a
            // source bill.
            if (bxsid != 0) {
                b.extra = BillExtra();
                b.extra->bxsid = bxsid;
            }
            return b;
        };
        // Records 1 and 2 compare by their source bills' creation (2 is newer);
        // record 3 has no source and compares by time.
        QList<Bill> list{record(1, 100, 1710000000000123456), record(2, 50, 1710000000001123456),
                         record(3, 10, 0)};
        // The leading 13 digits of the source ids are milliseconds, ...000 for record 1 and ...001
        // for record 2, so record 2 is newer by 1 ms. Its own time, 50 against 100, would have put
        // it second.
        Bill::sortBySourceBillTimeDesc(list);
        QCOMPARE(list.at(0).id, qint64(2));
        QCOMPARE(list.at(1).id, qint64(1));
        QCOMPARE(list.at(2).id, qint64(3));
    }

    void titles_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("categoryName"); // "<none>": no category, "<null>": a category without name
        QTest::addColumn<int>("packCount");
        QTest::addColumn<bool>("withCategory");
        QTest::addColumn<QString>("expected");

        // The count is shown from two records up, and -1 in this column means that no count is
        // given.
        QTest::newRow("pack of 1") << 22 << "<none>" << 1 << true << "Reimb. record";
        QTest::newRow("pack of 3") << 22 << "<none>" << 3 << true << "Reimb. record (3)";
        // Types 5 and 20 put the category name after their own title, provided the caller asks for
        // it and the name exists. Types 21 and 2 ignore the category.
        QTest::newRow("reimbursable with category") << 5 << "Food" << -1 << true << "Reimb.-Food";
        QTest::newRow("reimbursable without asking") << 5 << "Food" << -1 << false << "Reimb.";
        QTest::newRow("reimbursable, nameless category") << 5 << "<null>" << -1 << true << "Reimb.";
        QTest::newRow("refund with category") << 20 << "Food" << -1 << true << "Refund-Food";
        QTest::newRow("record with category") << 21 << "Food" << -1 << true << "Reimb. record";
        QTest::newRow("transfer with category") << 2 << "Food" << -1 << true << "Transfer";
        QTest::newRow("repayment") << 3 << "<none>" << -1 << true << "Repayment";
        QTest::newRow("interest received") << 11 << "Food" << -1 << true << "Debt - Interest Income";
        // Plain spending and income use the category name in place of the type name and fall back
        // to the type name without one.
        QTest::newRow("spending without category") << 0 << "<none>" << -1 << true << "Expense";
        QTest::newRow("spending with category") << 0 << "Food" << -1 << true << "Food";
        QTest::newRow("income without asking") << 1 << "Salary" << -1 << false << "Income";
        // Type 8 has no title of its own, so it shows "Other" unless a category name is available.
        QTest::newRow("type 8") << 8 << "<none>" << -1 << true << "Other";
        QTest::newRow("type 8 with category") << 8 << "Misc" << -1 << true << "Misc";
        // -1 is the title for all types together and ignores the category. Other unknown
        // negatives, such as -2, end in "Other".
        QTest::newRow("all") << -1 << "Food" << -1 << true << "All";
        QTest::newRow("type -2") << -2 << "<none>" << -1 << true << "Other";
    }

    void titles()
    {
        QFETCH(int, type);
        QFETCH(QString, categoryName);
        QFETCH(int, packCount);
        QFETCH(bool, withCategory);
        QFETCH(QString, expected);
        S::load(AppLocale(QStringLiteral("en")));
        std::optional<Category> category;
        if (categoryName != "<none>")
            category =
                Category(categoryName == "<null>" ? std::nullopt : std::optional<QString>(categoryName), 0);
        // A null pointer means no category, which differs from a category whose name is missing.
        QCOMPARE(Bill::getBillTitle(type, category ? &*category : nullptr, packCount, withCategory),
                 expected);
    }

    void titleOfBills()
    {
        S::load(AppLocale(QStringLiteral("en")));
        Bill pack;
        pack.type = Bill::kPack;
        // The count comes from packBills, so a pack whose records are not loaded shows the bare
        // title.
        QCOMPARE(pack.getTitle(), QStringLiteral("Reimb. record"));
        pack.packBills = QList<Bill>{Bill(), Bill()};
        QCOMPARE(pack.getTitle(), QStringLiteral("Reimb. record (2)"));
        Bill food;
        food.type = Bill::kBaoxiao;
        food.category = std::make_shared<const Category>(QStringLiteral("Food"), 0);
        QCOMPARE(food.getTitle(), QStringLiteral("Reimb.-Food"));
        QCOMPARE(food.getTitle(false), QStringLiteral("Reimb."));
        S::load(AppLocale(QStringLiteral("zh")));
        // Titles are looked up at each call and not kept in the bill, so the same object changes
        // language at once. English is loaded again afterwards because init() does not restore the
        // language.
        QCOMPARE(food.getTitle(), QStringLiteral("报销-Food"));
        S::load(AppLocale(QStringLiteral("en")));
    }

    void amounts()
    {
        Bill b = minimal();
        b.money = 10;
        QCOMPARE(b.getTotalRefundMoney(), 0.0);
        QCOMPARE(b.getBaoXiaoedMoneyCompat(), 0.0);
        QCOMPARE(b.getBillTotalMoney(), 10.0);

        b.setFeeOrCoupon(-1.5); // a coupon adds its absolute value too
        QCOMPARE(b.getBillTotalMoney(), 11.5);
        b.extra->rfds = BillIdAmounts{{123, 5.0}, {456, 2.5}};
        QCOMPARE(b.getTotalRefundMoney(), 7.5);
        b.extra->rfds = BillIdAmounts{{1, 0.1}, {2, 0.2}};
        // QCOMPARE allows doubles a tiny relative difference, so the rounding error in 0.1 + 0.2
        // does not matter. Against 0.0 the match has to be exact.
        QCOMPARE(b.getTotalRefundMoney(), 0.3);

        b.type = Bill::kBaoxiao;
        // Without bxs entries the older pair of fields decides: baoxiaoed marks the bill, and
        // baoxiaov holds the amount.
        b.extra->baoxiaoed = 1;
        QCOMPARE(b.getBaoXiaoedMoneyCompat(), 10.0); // negative baoxiaov: the whole bill
        b.extra->baoxiaov = 0;
        QCOMPARE(b.getBaoXiaoedMoneyCompat(), 0.0);
        // Entries in bxs win over baoxiaov, which is still 0 here: 1.1 + 2.2 = 3.3.
        b.extra->bxs = BillIdAmounts{{7, 1.1}, {8, 2.2}};
        QCOMPARE(b.getBaoXiaoedMoneyCompat(), 3.3);

        CurrencyExtra curr;
        curr.srcValue = 4;
        b.setCurrencyExtra(curr);
        // A source value replaces the sum completely. Neither the money of 10 nor the coupon's
        // 1.5, still set on this bill, is part of the 4.
        QCOMPARE(b.getBillTotalMoney(), 4.0);
    }

    void newInstance()
    {
        test::FakeClock clock(1710000000999);
        const Bill b = Bill::newInstance("u1", Bill::kIncome, QStringLiteral("pay"), 8.5, 1700000000,
                                         QStringList{"a.jpg"});
        // A new id begins with the clock's milliseconds, which is what lets
        // sortBySourceBillTimeDesc read an age from an id.
        QCOMPARE(QString::number(b.id).left(13), QStringLiteral("1710000000999"));
        QCOMPARE(b.status, Bill::kStatusChanged);
        // Milliseconds are cut off, not rounded: 1710000000999 becomes 1710000000. The bill's own
        // time is the caller's and does not come from the clock.
        QCOMPARE(b.createtime, qint64(1710000000));
        QCOMPARE(b.updatetime, qint64(1710000000));
        QCOMPARE(b.time, qint64(1700000000));
        QCOMPARE(b.type, Bill::kIncome);
        QCOMPARE(b.money, 8.5);
        QCOMPARE(b.remark, std::optional<QString>("pay"));
        QCOMPARE(b.bookId, qint64(-1));
        QVERIFY(!b.extra);
        QVERIFY(b.hasImages());
    }

    void imageUrls_data()
    {
        QTest::addColumn<QString>("name"); // "<null>" for none
        QTest::addColumn<bool>("small");
        QTest::addColumn<QString>("expected"); // "HOST" stands for the image host, "<null>" for none

        // Names ending in _hg take a different pair of style suffixes from other names, and the
        // small flag picks one of the pair.
        QTest::newRow("huge small") << "p_hg" << true << "HOSTp_hg!hugesm240";
        QTest::newRow("huge") << "p_hg" << false << "HOSTp_hg!huge";
        QTest::newRow("plain small") << "p.jpg" << true << "HOSTp.jpg!webpsmall240";
        QTest::newRow("plain") << "p.jpg" << false << "HOSTp.jpg!webporigin";
        // A full address is returned unchanged, even though this one also ends in _hg. An empty
        // name gives no address, the same as null.
        QTest::newRow("address") << "https://x/p_hg" << true << "https://x/p_hg";
        QTest::newRow("empty") << "" << true << "<null>";
        QTest::newRow("null") << "<null>" << false << "<null>";
    }

    void imageUrls()
    {
        QFETCH(QString, name);
        QFETCH(bool, small);
        QFETCH(QString, expected);
        const auto url =
            Bill::getImageUrls(name == "<null>" ? std::nullopt : std::optional<QString>(name), small);
        expected.replace("HOST", ImageHostConfig::getImageHost());
        QCOMPARE(url.value_or("<null>"), expected);
        // The host is put into the expected text at run time, so an empty host would match on both
        // sides. This check rules that out.
        QVERIFY(!ImageHostConfig::getImageHost().isEmpty());
    }

    void moneyInCurrency()
    {
        Bill b = minimal();
        b.money = 100;
        QCOMPARE(b.getMoneyInBase(), 100.0);
        QVERIFY(!Bill::getValueFromCurrency(QStringLiteral("USD"), nullptr));

        CurrencyExtra curr;
        curr.srcSymbol = "CNY";
        curr.srcValue = 100;
        curr.targetSymbol = "USD";
        curr.targetValue = 0;
        b.setCurrencyExtra(curr);
        QCOMPARE(b.getMoneyInBase(QStringLiteral("USD")), 0.0); // a match counts even when 0
        // EUR matches no symbol in the bill, so the plain money of 100 is returned.
        QCOMPARE(b.getMoneyInBase(QStringLiteral("EUR")), 100.0);
        QCOMPARE(b.getMoneyInBase(), 100.0); // base CNY: the source value

        curr.srcSymbol = "USD";
        // The values 14, 99 and 101 differ from each other and from the money of 100, so each
        // result shows which field it came from.
        curr.srcValue = 14;
        curr.targetSymbol = "USD";
        curr.targetValue = 99;
        curr.baseSymbol = "CNY";
        curr.baseValue = 101;
        b.setCurrencyExtra(curr);
        QCOMPARE(b.getMoneyInBase(QStringLiteral("USD")), 14.0); // source before target
        // Base CNY matches neither the source nor the target, both USD, so the base value is used.
        QCOMPARE(b.getMoneyInBase(), 101.0);
        UserApiConfigs::updateBaseCurrency("USD");
        // The base currency is read at each call: after the switch to USD the unchanged bill
        // yields its source value.
        QCOMPARE(b.getMoneyInBase(), 14.0);
    }

    void realMoney()
    {
        Bill b = minimal();
        b.type = Bill::kBaoxiao;
        b.money = 10;
        b.extra = BillExtra();
        b.extra->bxs = BillIdAmounts{{7, 3}, {8, 1}};
        QCOMPARE(b.getRealMoney(), 10.0); // records not loaded: nothing subtracted
        Bill r1 = minimal();
        r1.money = 0.1;
        Bill r2 = minimal();
        r2.money = 0.2;
        b.baoxiaoBills = QList<Bill>{r1, r2};
        // The sum is taken from the loaded records, 0.1 + 0.2, and not from the amounts 3 and 1
        // noted in bxs. That leaves 10 - 0.3 = 9.7.
        QCOMPARE(b.getBaoXiaoedMoneyStat(std::nullopt), 0.3);
        QCOMPARE(b.getRealMoney(), 9.7);

        b.extra->rfds = BillIdAmounts{{9, 2}};
        Bill refund = minimal();
        refund.money = 2.25;
        b.refundBills = QList<Bill>{refund};
        QCOMPARE(b.getTotalRefundMoneyStat(), 2.25);
        // Both kinds are subtracted: 10 - 0.3 - 2.25 = 7.45, again with the loaded refund's 2.25
        // and not the 2 in rfds.
        QCOMPARE(b.getRealMoney(), 7.45);

        // An older single refund makes the bill refunded but subtracts nothing.
        Bill old = minimal();
        old.money = 5;
        old.extra = BillExtra();
        old.extra->refundid = 4;
        old.extra->refundv = 2;
        QVERIFY(old.hasRefunded());
        QCOMPARE(old.getRealMoney(), 5.0);

        // In the source currency of the bill.
        Bill usd = minimal();
        usd.money = 70;
        CurrencyExtra curr;
        curr.srcSymbol = "USD";
        curr.srcValue = 10;
        usd.setCurrencyExtra(curr);
        usd.extra->rfds = BillIdAmounts{{9, 1}};
        Bill usdRefund = minimal();
        usdRefund.money = 7;
        // Reusing curr is fine because setCurrencyExtra stored a copy, so the first bill keeps its
        // source value of 10.
        curr.srcValue = 1;
        usdRefund.setCurrencyExtra(curr);
        usd.refundBills = QList<Bill>{usdRefund};
        // Bill and refund are both taken in USD, 10 - 1 = 9, rather than 70 - 7 in their money
        // fields.
        QCOMPARE(usd.getRealMoney(), 9.0);
        QCOMPARE(Bill::getSubBillsMoneyStat(nullptr, std::nullopt), 0.0);
    }

    void packRows()
    {
        const auto record = [](double money, std::optional<double> sv) {
            Bill r = minimal();
            r.type = Bill::kBaoxiaoRecord;
            r.money = money;
            if (sv) {
                CurrencyExtra c;
                c.srcSymbol = "USD";
                c.srcValue = *sv;
                c.baseSymbol = "CNY";
                c.baseValue = money;
                r.setCurrencyExtra(c);
            }
            return r;
        };
        const Bill first = record(70.1, 10);
        const Bill second = record(35.2, 5);
        Bill pack;
        pack.type = Bill::kPack;
        pack.status = Bill::kStatusSynced;
        pack.addPackBill(first);
        pack.addPackBill(second);
        QCOMPARE(pack.extra->curr->srcValue, 15.0);
        // The pack must sum into its own currency object. If it shared the first record's, adding
        // the second would turn that record's 10 into 15.
        QCOMPARE(first.extra->curr->srcValue, 10.0);
        QCOMPARE(pack.packBills->first().extra->curr->srcValue, 10.0);
        // Adds the base values, 70.1 + 35.2.
        QCOMPARE(pack.money, 105.3);
        QCOMPARE(pack.packBills->size(), 2);
        QCOMPARE(pack.getTitle(), QStringLiteral("Reimb. record (2)"));

        // A record without a base-currency value adds its money.
        Bill plain;
        plain.type = Bill::kPack;
        plain.addPackBill(record(1.5, std::nullopt));
        // A record without currency data does not create an extension on the pack.
        QVERIFY(!plain.extra);
        plain.addPackBill(record(2, 3));
        QCOMPARE(plain.extra->curr->srcValue, 3.0);
        // 1.5 from the money of the first record plus the base value 2 of the second. The source
        // total of 3 covers just the record that has one.
        QCOMPARE(plain.money, 3.5);
    }

    void equalityIsById()
    {
        Bill a = minimal();
        Bill b = minimal();
        b.money = 99;
        // Equal ids are enough, whatever the other fields hold, so == cannot tell whether a bill
        // was edited.
        QCOMPARE(a, b);
        b.id = 2;
        QVERIFY(!(a == b));
    }
};

ZV_TEST_MAIN(TestBill)
#include "tst_bill.moc"
