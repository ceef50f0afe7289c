// A keyword search through the word index of remarks finds exactly what the
// scan of every bill finds: random remarks and keywords, upper and lower
// case, letters outside ASCII, Chinese, LIKE's own characters and quotes,
// keywords that name categories or amounts, after edits, replacements and
// deletions of bills.
#include "core/core_hooks.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTest>

using namespace zv;
using zv::test::TempDatabase;

namespace {

const QString kMe = QStringLiteral("u-me");

// The same word in several cases, in ASCII and beyond it, lets a keyword meet a remark in another
// case: however the scan treats case, the index must do the same. Pieces of "50" and "100%" are
// digits, so they may match an amount as well as a remark.
const QStringList& words()
{
    static const QStringList all{
        QStringLiteral("Coffee"),         QStringLiteral("coffee"),         QStringLiteral("COFFEE"),
        QStringLiteral("caf\u00E9"),      QStringLiteral("CAF\u00C9"),      QStringLiteral("\u00C9cole"),
        QStringLiteral("\u5496\u5561"),   QStringLiteral("\u65E9\u9910"),   QStringLiteral("\u5348\u996D"),
        QStringLiteral("\u8D85\u5E02\u8D2D\u7269"), QStringLiteral("100%"), QStringLiteral("a_b"),
        QStringLiteral("x/y"),            QStringLiteral("say \"hi\""),     QStringLiteral("it's"),
        QStringLiteral("(taxi)"),         QStringLiteral("[bus]"),          QStringLiteral("\U0001F600 fun"),
        QStringLiteral("Lunch"),          QStringLiteral("rent"),           QStringLiteral("ab"),
        QStringLiteral("50"),             QStringLiteral("\u00DFtra\u00DFe")};
    return all;
}

// One generator supplies the bills, the keywords and the edits, so each pick depends on the ones
// before it. An added or moved pick() changes all the data that follows for a seed.
class Searcher
{
public:
    explicit Searcher(quint32 seed) : m_random(seed) {}

    // Gives 0 to n - 1, so n must be positive. pick(2) tosses a coin, and a bare pick(3) is true
    // two times in three.
    int pick(int n) { return int(m_random.bounded(quint32(n))); }

    QString remark()
    {
        // Joins zero to three words; zero gives an empty remark. Without the space two words run
        // together, as "rent" and "ab" into "rentab", so keywords must also be found inside a
        // longer run of letters.
        QStringList parts;
        for (int i = 0, n = pick(4); i < n; ++i)
            parts << words().at(pick(int(words().size())));
        return parts.join(pick(2) ? QStringLiteral(" ") : QString());
    }

    Bill bill(qint64 id)
    {
        static const qint64 books[] = {601, 602, -1};
        // Days stop at 28 so that every month has them.
        Bill b = zv::test::makeBill(id, pick(3) ? Bill::kSpend : Bill::kIncome, 1 + pick(300),
                                    zv::test::localTime(2024, 1 + pick(12), 1 + pick(28)));
        b.userid = kMe;
        b.bookId = books[pick(3)];
        b.status = pick(10) == 0 ? Bill::kStatusDeleted : Bill::kStatusSynced;
        // These are the ids init() gives to the categories of book -1; book 601's are 601070 to
        // 601072.
        b.cateid = 70 + pick(3);
        if (pick(6) != 0)
            b.remark = remark();
        return b;
    }

    /// A keyword: a piece of a word, in another case now and then, or a
    /// word of its own.
    QString keyword()
    {
        const QString word = words().at(pick(int(words().size())));
        // The piece starts inside the word, and mid() cuts it off at the word's end: from
        // "coffee", start 4 and length 6 give "ee". Many pieces are therefore shorter than three
        // characters.
        QString key = word.mid(pick(int(word.size())), 1 + pick(6));
        switch (pick(5)) {
        case 0:
            key = key.toUpper();
            break;
        case 1:
            key = key.toLower();
            break;
        case 2:
            key = word;
            break;
        default:
            break;
        }
        // A piece may be nothing but the space inside "say "hi"". It would trim to an empty
        // keyword, so the whole word is used instead.
        return key.trimmed().isEmpty() ? word : key.trimmed();
    }

private:
    QRandomGenerator m_random;
};

QList<qint64> search(const QString& keyword)
{
    BookFilter books;
    for (const qint64 id : {601, 602, -1})
        books.addBook(Book(id, kMe));
    const DbResult<QList<Bill>> found = BillDao().search(kMe, keyword, DateFilter(), nullptr, TypesFilter(), books,
                                                         nullptr, nullptr, false, true, true);
    if (!found) {
        qWarning() << "search failed:" << found.error();
        // No bill here has the id -1, so a failed search can't be taken for one that found
        // nothing.
        return {-1};
    }
    return zv::test::idsOf(found.value());
}

} // namespace

class TestBillSearchIndex : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;

    // Changes the stored marker, not the index itself, then checks that BillDao sees the change at
    // once. If BillDao kept an old answer, both searches of compareKeywords() would take the same
    // path and prove nothing.
    void setIndexReady(bool ready)
    {
        QSqlQuery q(m_db->db());
        q.prepare(QStringLiteral("UPDATE bill_derived_meta SET value = ? WHERE key = 'fts_fill'"));
        q.addBindValue(ready ? QStringLiteral("done") : QString());
        QVERIFY(q.exec());
        QCOMPARE(BillDao::remarkIndexReady(), ready);
    }

    // Runs each keyword twice over unchanged bills, with the marker on and then off, so a
    // difference can only come from the path taken.
    void compareKeywords(Searcher& s, int count)
    {
        for (int i = 0; i < count; ++i) {
            const QString keyword = s.keyword();
            setIndexReady(true);
            const QList<qint64> indexed = search(keyword);
            setIndexReady(false);
            const QList<qint64> scanned = search(keyword);
            // Set back before the check, because QVERIFY2 returns from here on a failure; the
            // marker then still says ready for whatever runs next.
            setIndexReady(true);
            QVERIFY2(indexed == scanned, qPrintable(QStringLiteral("keyword \"%1\": %2 found through the index, %3 "
                                                                    "by the scan")
                                                        .arg(keyword)
                                                        .arg(indexed.size())
                                                        .arg(scanned.size())));
        }
    }

private Q_SLOTS:
    // Runs before every data row, so each seed and each keyword row starts with a new database
    // holding only these categories.
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("search_index"));
        CoreHooks::userId = [] { return kMe; };
        // Categories named like remarks: such a keyword also finds their bills.
        for (const auto& [id, name] : {std::pair{70, QStringLiteral("Coffee shop")}, std::pair{71, QStringLiteral("Rent")},
                                       std::pair{72, QStringLiteral("\u65E9\u9910")}}) {
            for (const qint64 book : {601, 602, -1}) {
                Category c(name, Category::kTypeSpend);
                // Each book needs ids of its own, or insertOrReplace() would overwrite another
                // book's category: 70 for book -1, 601070 for book 601, 602070 for book 602.
                c.id = id + (book == -1 ? 0 : book * 1000);
                c.bookId = book;
                c.userid = kMe;
                QVERIFY(CategoryDao().insertOrReplace(c).ok());
            }
        }
    }
    void cleanup()
    {
        m_db.reset();
        CoreHooks::reset();
    }

    void indexFindsWhatTheScanFinds_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << quint32(1);
        QTest::newRow("seed 2") << quint32(2);
        QTest::newRow("seed 3") << quint32(3);
    }
    void indexFindsWhatTheScanFinds()
    {
        QFETCH(quint32, seed);
        Searcher s(seed);
        QList<Bill> bills;
        for (qint64 id = 1; id <= 1000; ++id)
            bills << s.bill(id);
        QVERIFY(BillDao().saveAll(bills).ok());
        // Compared before any edit too, so that a fault in the first filling shows apart from one
        // in keeping the index up to date.
        compareKeywords(s, 100);

        // Edited remarks, rows replaced with new ones, deleted rows.
        for (int i = 0; i < 300; ++i) {
            // The same id can come up again after its deletion. Updating or deleting a bill that
            // is gone must still report success, and insertOrReplace() brings the id back with a
            // new remark.
            const qint64 id = 1 + s.pick(1000);
            switch (s.pick(3)) {
            case 0:
                QVERIFY(BillDao::updateFields(id, {{QStringLiteral("remark"), s.remark()}}).ok());
                break;
            case 1:
                QVERIFY(BillDao().insertOrReplace(s.bill(id)).ok());
                break;
            default:
                QVERIFY(BillDao().deleteById(id).ok());
            }
        }
        compareKeywords(s, 100);
    }

    void onlyKeywordsOfThreeCharactersOrMoreReadTheIndex_data()
    {
        // throughIndex is true when the index alone answers the keyword. "ATT" does so by matching
        // inside "latte"; "Rent" and "123" are long enough, but match the bill's category and
        // amount, which the index of remarks can't answer.
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("throughIndex");
        QTest::newRow("two letters") << QStringLiteral("at") << false;
        QTest::newRow("three letters") << QStringLiteral("ATT") << true;
        QTest::newRow("two Chinese characters") << QStringLiteral("\u5496\u5561") << false;
        QTest::newRow("three Chinese characters") << QStringLiteral("\u5496\u5561\u5E97") << true;
        QTest::newRow("a category's name") << QStringLiteral("Rent") << false;
        QTest::newRow("an amount") << QStringLiteral("123") << false;
    }
    void onlyKeywordsOfThreeCharactersOrMoreReadTheIndex()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, throughIndex);
        Bill b = zv::test::makeBill(1, Bill::kSpend, 123, zv::test::localTime(2024, 3, 3));
        b.userid = kMe;
        b.bookId = 601;
        // 71 + 601 * 1000, the "Rent" category init() made for book 601.
        b.cateid = 601071;
        b.status = Bill::kStatusSynced;
        b.remark = QStringLiteral("latte \u5496\u5561\u5E97");
        QVERIFY(BillDao().saveAll({b}).ok());
        // Every keyword must find the bill while the index is full; otherwise an empty result
        // below would say nothing about the path.
        QCOMPARE(search(keyword), QList<qint64>{1});
        // With the index emptied behind its back, only a scan still finds the bill.
        QSqlQuery q(m_db->db());
        QVERIFY(q.exec(QStringLiteral("DELETE FROM bill_remark_fts")));
        QCOMPARE(search(keyword).isEmpty(), throughIndex);
    }
};

ZV_TEST_MAIN(TestBillSearchIndex)
#include "tst_bill_search_index.moc"
