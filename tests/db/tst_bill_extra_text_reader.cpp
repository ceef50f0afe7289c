/*
 * Holds a reader that fills a BillExtra straight from JSON text to the result of the general path,
 * which parses the text into a QJsonDocument and hands the object to BillExtra::fromJson. The
 * expected values are therefore computed from the same text rather than written out by hand. One
 * test walks a table of texts marked as taken or declined, and two loop over generated texts from
 * a fixed random seed. A declined text ends its check there, with no comparison of contents.
 */
#include "db/bill_extra_text_reader.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

using namespace zv;

namespace {

/// JSON text written with single quotes (moc misreads escaped quotes).
QByteArray jsonText(const char* text)
{
    // Every single quote is replaced, so a text given here cannot hold an apostrophe inside a
    // value. For example {'flag':1} becomes {"flag":1}.
    return QByteArray(text).replace('\'', '"');
}

/// What the general reading makes of the text: the parsed document read by
/// BillExtra::fromJson; none when either declines it.
std::optional<BillExtra> generalReading(const QByteArray& text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    // A top-level list such as [1] parses without an error, so the object check is needed as well.
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    ReadResult<BillExtra> read = BillExtra::fromJson(doc.object());
    if (!read.ok() || !read.hasValue())
        return std::nullopt;
    // Casting read to an rvalue lets optional() hand the value over, so read must not be used
    // after this.
    return std::move(read).optional();
}

// Gives QCOMPARE a readable text to print when two readings differ. QString::number keeps six
// significant digits by default, so a refundv of 12345.67 shows as 12345.7; the == check that
// follows this comparison in the test does not depend on that rounding.
QString describe(const BillExtra& e)
{
    // The arg() calls bind to the literal alone, not to the joined string, so a percent sign
    // inside the JSON is left as it is.
    return QString::fromUtf8(QJsonDocument(e.toJson()).toJson(QJsonDocument::Compact)) +
           QStringLiteral(" refundid=%1 refundv=%2 refundsid=%3 bxsid=%4")
               .arg(e.refundid)
               .arg(e.refundv ? QString::number(*e.refundv) : QStringLiteral("null"))
               .arg(e.refundsid)
               .arg(e.bxsid);
}

} // namespace

// Qt Test runs matchesGeneralReading once for each row its _data slot adds, while the other two
// slots run once and loop themselves.
class TestBillExtraTextReader : public QObject
{
    Q_OBJECT

private slots:
    // Every text the reader takes gives what the general reading gives; the
    // others are left to it.
    void matchesGeneralReading_data()
    {
        // QFETCH finds the columns by these names and types, so a rename here has to be repeated
        // in the test body.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");

        const auto row = [](const char* name, const char* text, bool taken) {
            QTest::newRow(name) << jsonText(text) << taken;
        };
        row("written by the app", "{'baoxiaoed':0,'baoxiaotime':0,'baoxiaov':-1,'transfee':0}", true);
        row("empty object", "{}", true);
        row("currencies",
            "{'baoxiaoed':0,'baoxiaotime':0,'baoxiaov':-1,'curr':{'bs':'CNY','bv':0.07,'ss':'JPY','sv':1.55,"
            "'ts':'JPY','tv':1.55},'transfee':0}",
            true);
        row("currency codes null, amounts null", "{'curr':{'ss':null,'sv':null,'bs':'CNY'}}", true);
        row("currency null", "{'curr':null}", true);
        row("currency empty", "{'curr':{}}", true);
        // Both ids are beyond 2^53. Doubles near 1.5e18 lie 256 apart, so the endings 211 and 221
        // would both become 256 if an id passed through a double.
        row("19-digit ids and amounts", "{'bxs':{'1500000000000000221':74.81},'bxsid':1500000000000000211}",
            true);
        // QJsonObject keeps its keys sorted as text, so the general path meets 10, 100, 9 where
        // the text has 9, 10, 100.
        row("id map in key-text order", "{'rfds':{'9':1,'10':2.5,'100':3}}", true);
        row("empty id map", "{'rfds':{},'bxs':null}", true);
        row("older refund with amount", "{'refundid':17,'refundv':2.5}", true);
        row("older refund without amount", "{'refundid':17}", true);
        row("older refund id null", "{'refundid':null,'refundv':null}", true);
        row("refund amount without id", "{'refundv':4}", true);
        row("refund source", "{'refundsid':1710000000000123457,'flag':3}", true);
        // 4294967296 is 2^32, so keeping just the low 32 bits would turn both numbers into 0.
        row("flag beyond int", "{'flag':4294967296,'baoxiaoed':-4294967296}", true);
        row("negative zero and exponents", "{'transfee':-0,'baoxiaov':-0.0,'curr':{'sv':1e3,'tv':2.5E-3}}",
            true);
        row("nulls take the defaults",
            "{'baoxiaoed':null,'baoxiaotime':null,'baoxiaov':null,'transfee':null,"
            "'flag':null,'bxsid':null,'refundsid':null}",
            true);
        // The \n, \t and \r are C++ escapes, so real control characters reach the reader.
        row("white space", " { 'transfee' : 2 ,\n\t'flag':1 } \r\n", true);

        // Left to the general reading (which may take them or fail them).
        row("amount as a text", "{'transfee':'1.5'}", false);
        row("unknown key", "{'transfee':1,'note':2}", false);
        row("key given twice", "{'flag':1,'flag':2}", false);
        row("currency key twice", "{'curr':{'ss':'A','ss':'B'}}", false);
        row("escape in a code", "{'curr':{'ss':'U\\u0053D'}}", false);
        row("non-ASCII code", "{'curr':{'ss':'\xe5\x85\x83'}}", false);
        row("integer key with a fraction", "{'baoxiaotime':1.5}", false);
        // Ten times the highest 64-bit value, 9223372036854775807.
        row("integer beyond 64 bits", "{'bxsid':92233720368547758070}", false);
        // This fits in 64 bits, but its digits without the sign are one above the highest positive
        // value. The reader leaves it to the general path.
        row("lowest integer", "{'bxsid':-9223372036854775808}", false);
        row("id with a leading zero", "{'rfds':{'017':1}}", false);
        row("id that is not a number", "{'rfds':{'x':1}}", false);
        row("id amount null", "{'rfds':{'17':null}}", false);
        row("id map as a list", "{'rfds':[]}", false);
        row("leading zero number", "{'flag':01}", false);
        // Well-formed as JSON, but past the largest double, about 1.8e308.
        row("infinite number", "{'transfee':1e999}", false);
        row("trailing comma", "{'flag':1,}", false);
        row("text after the object", "{'flag':1} x", false);
        row("not an object", "[1]", false);
        row("cut short", "{'curr':{'ss':'USD'", false);
        row("boolean", "{'flag':true}", false);
    }

    void matchesGeneralReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        BillExtra direct;
        // The comparison works both ways: a text that is newly taken fails its row just as one
        // that is newly declined does.
        QCOMPARE(BillExtraTextReader::read(text, direct), taken);
        if (!taken)
            return;
        const std::optional<BillExtra> general = generalReading(text);
        QVERIFY(general);
        QCOMPARE(describe(direct), describe(*general));
        QVERIFY(direct == *general);
    }

    // Currency codes are shared with the last ones read: more codes than are
    // kept, long and empty ones, in turn and out of turn, each read as the
    // general reading reads it.
    void currencyCodesReadAlikeAcrossManyCodes()
    {
        // Some codes differ by little: "CNY" and "CNY " by a space, "USD" and "usd" by case. The
        // lengths 8, 9 and 10 are covered too, and the empty code.
        const QList<QByteArray> codes{"CNY", "USD", "EUR",  "JPY", "HKD",        "GBP",      "AUD",
                                      "CAD", "CHF", "SGD",  "KRW", "",           "ABCDEFGH", "ABCDEFGHI",
                                      "X",   "xy",  "CNY ", "usd", "LONGERCODE", "TWD"};
        // The fixed seed repeats the same sequence on each run, so a failure can be reproduced.
        QRandomGenerator random(20261216);
        for (int i = 0; i < 400; ++i) {
            const QByteArray src = codes.at(int(random.bounded(codes.size())));
            // Every third round names one code twice in the same text; the others draw the target
            // independently.
            const QByteArray target = i % 3 == 0 ? src : codes.at(int(random.bounded(codes.size())));
            // Drawn from CNY, USD and EUR alone, so these keep coming back between the rarer
            // codes.
            const QByteArray base = codes.at(int(random.bounded(3)));
            const QByteArray text = "{\"curr\":{\"ss\":\"" + src + "\",\"sv\":1.5,\"ts\":\"" + target +
                                    "\",\"tv\":2,\"bs\":\"" + base + "\",\"bv\":3}}";
            BillExtra direct;
            QVERIFY2(BillExtraTextReader::read(text, direct), text.constData());
            const std::optional<BillExtra> general = generalReading(text);
            QVERIFY(general);
            QVERIFY2(direct == *general, text.constData());
            QVERIFY(direct.curr && direct.curr->srcSymbol && direct.curr->targetSymbol &&
                    direct.curr->baseSymbol);
            QCOMPARE(*direct.curr->srcSymbol, QString::fromLatin1(src));
            QCOMPARE(*direct.curr->targetSymbol, QString::fromLatin1(target));
            QCOMPARE(*direct.curr->baseSymbol, QString::fromLatin1(base));
            // QString treats null and empty as equal, so the comparisons above cannot tell them
            // apart for the code "".
            QCOMPARE(direct.curr->srcSymbol->isNull(), general->curr->srcSymbol->isNull());
        }
    }

    // Extensions as the app writes them, with random contents: every one is
    // taken and reads back as the general reading reads it.
    void takesWhatTheAppWrites()
    {
        QRandomGenerator random(20261216);
        // Whole numbers or hundredths: a draw of 1234567 gives either 1234567 or 12345.67.
        const auto amount = [&random]() {
            return double(random.bounded(-10000000, 10000000)) / (random.bounded(2) ? 100.0 : 1.0);
        };
        // Ids this large do not survive a double exactly, so a lossy reading would show up.
        const auto id = [&random]() { return qint64(1500000000000000000) + random.bounded(1000000000); };
        for (int i = 0; i < 500; ++i) {
            BillExtra e;
            e.baoxiaoed = random.bounded(2);
            e.baoxiaotime = random.bounded(2) ? 1700000000 + random.bounded(100000) : 0;
            e.baoxiaov = random.bounded(2) ? amount() : -1;
            e.transfee = random.bounded(3) == 0 ? amount() : 0;
            if (random.bounded(4) == 0) {
                e.refundid = id();
                e.refundv = amount();
            }
            if (random.bounded(3) == 0) {
                BillIdAmounts map;
                // The upper bound of bounded() is exclusive, so the map gets one to three entries.
                for (int n = random.bounded(1, 4); n > 0; --n)
                    map.append(std::make_pair(id(), amount()));
                (random.bounded(2) ? e.rfds : e.bxs) = map;
            }
            if (random.bounded(3) == 0) {
                CurrencyExtra c;
                c.srcSymbol = QStringLiteral("USD");
                c.srcValue = amount();
                c.targetSymbol =
                    random.bounded(2) ? std::optional<QString>(QStringLiteral("JPY")) : std::nullopt;
                c.targetValue = amount();
                c.baseSymbol = QStringLiteral("CNY");
                c.baseValue = amount();
                e.curr = c;
            }
            e.refundsid = random.bounded(5) == 0 ? id() : -1;
            e.bxsid = random.bounded(5) == 0 ? id() : -1;
            e.flag = random.bounded(4);
            // The same bytes feed both readings, so any rounding done while writing affects them
            // alike.
            const QByteArray text = QJsonDocument(e.toJson()).toJson(QJsonDocument::Compact);
            BillExtra direct;
            QVERIFY2(BillExtraTextReader::read(text, direct), text.constData());
            const std::optional<BillExtra> general = generalReading(text);
            QVERIFY2(general, text.constData());
            QVERIFY2(direct == *general, text.constData());
        }
    }
};

ZV_TEST_MAIN(TestBillExtraTextReader)
#include "tst_bill_extra_text_reader.moc"
