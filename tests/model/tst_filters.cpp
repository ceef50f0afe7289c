/*
 * Checks the filters for bills other than the date: what a selection holds after adding, toggling
 * and copying, and which key and value text it yields for the server. For books and members a
 * signal spy also counts the change notifications, and the counts run on through the whole test,
 * so a step added in between shifts the later numbers. The sort filter is read back from its text
 * as well. The last test joins several filters into one JSON parameter.
 */
#include "i18n/s.h"
#include "model/filter/assets_filter.h"
#include "model/filter/book_filter.h"
#include "model/filter/book_member_filter.h"
#include "model/filter/category_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/image_filter.h"
#include "model/filter/keyword_filter.h"
#include "model/filter/money_filter.h"
#include "model/filter/sort_filter.h"
#include "model/filter/source_filter.h"
#include "model/filter/types_filter.h"
#include "support/test_main.h"

#include <QSignalSpy>

using namespace zv;

namespace {

// A null option, the default, gives a book without any configuration, while an empty one gives a
// configuration with an empty option.
Book book(qint64 id, const QString& option = QString())
{
    Book b(id, QStringLiteral("u1"));
    b.name = QStringLiteral("B%1").arg(id);
    // isNull() and not isEmpty(), because the rows with "" need a book that does have a
    // configuration.
    if (!option.isNull())
        b.config = BookConfig(option);
    return b;
}

Asset asset(qint64 id)
{
    Asset a;
    a.assetId = id;
    a.name = QStringLiteral("A%1").arg(id);
    return a;
}

} // namespace

class TestFilters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bookFilterSelection()
    {
        BookFilter f;
        QSignalSpy spy(&f, &BookFilter::changed);
        // With nothing selected, -404 stands in for the id, while the value is an empty text.
        QCOMPARE(f.firstId(), qint64(-404));
        QCOMPARE(f.getValue(), QString());
        QCOMPARE(f.getKey(), QStringLiteral("books"));

        QVERIFY(f.addBook(book(3)));
        QVERIFY(f.addBook(book(1)));
        QCOMPARE(spy.count(), 2);
        // Another object with the same id is the same book.
        QVERIFY(!f.addBook(book(3)));
        QVERIFY(!f.addBook(std::nullopt));
        QCOMPARE(spy.count(), 2);
        // The value keeps the order of adding, 3 before 1, and firstId() follows that order rather
        // than the smallest id.
        QCOMPARE(f.getValue(), QStringLiteral("3,1"));
        QCOMPARE(f.firstId(), qint64(3));
        QCOMPARE(f.ids(), (QSet<qint64>{1, 3}));

        // Selecting a chosen book alone keeps the others.
        QVERIFY(!f.singleSelect(book(1)));
        QCOMPARE(f.books().size(), 2);
        QCOMPARE(spy.count(), 2);
        // Book 7 was not selected, so it replaces both others, with one signal for the whole
        // change.
        QVERIFY(f.singleSelect(book(7)));
        QCOMPARE(f.getValue(), QStringLiteral("7"));
        QCOMPARE(spy.count(), 3);

        // The first toggle adds 8, the second removes 7. Each sends one signal, which takes the
        // count from 3 to 5.
        f.toggle(book(8));
        f.toggle(book(7));
        QCOMPARE(f.getValue(), QStringLiteral("8"));
        QCOMPARE(spy.count(), 5);

        // Replaces the selection rather than extending it: 8 is gone, and two books cause one
        // signal. The 19-digit id is more than a double can hold exactly, so it must be written as
        // an integer.
        f.addAll({book(2), book(1710000000000123456)});
        QCOMPARE(f.getValue(), QStringLiteral("2,1710000000000123456"));
        QCOMPARE(spy.count(), 6);

        BookFilter other(book(9));
        QCOMPARE(other.firstId(), qint64(9));
        other.copy(f, false);
        // This spy watches the source: being copied from must not make f notify.
        QCOMPARE(spy.count(), 6);
        QCOMPARE(other.getValue(), f.getValue());
        // Created after the silent copy, so it counts just the copy below, which notifies by
        // default.
        QSignalSpy otherSpy(&other, &BookFilter::changed);
        other.copy(f);
        QCOMPARE(otherSpy.count(), 1);
        // The copy is independent.
        other.toggle(book(2));
        QCOMPARE(f.books().size(), 2);
    }

    // A configuration is returned only if the first book has one and the options of all selected
    // books agree.
    void bookFilterConfig_data()
    {
        QTest::addColumn<QStringList>("options"); // one per book: "-" no configuration, "" no option
        QTest::addColumn<QString>("expected");    // "<none>" or the shared option ("" for none)

        QTest::newRow("no book") << QStringList{} << "<none>";
        // The books agree here, but the first has no configuration that could be returned.
        QTest::newRow("first without configuration") << QStringList{"-", "-"} << "<none>";
        QTest::newRow("one m5") << QStringList{"m5"} << "m5";
        QTest::newRow("m5 and ordinary") << QStringList{"m5", "-"} << "<none>";
        QTest::newRow("m5 and m10") << QStringList{"m5", "m10"} << "<none>";
        QTest::newRow("m5 twice") << QStringList{"m5", "m5"} << "m5";
        // An empty option counts the same as no configuration, so these two books agree and the
        // first one's configuration is returned.
        QTest::newRow("no option and none") << QStringList{"", "-"} << "";
        QTest::newRow("year and year") << QStringList{"y", "y"} << "y";
    }

    void bookFilterConfig()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, expected);
        BookFilter f;
        // The ids must differ, because addBook() refuses a book whose id is already selected.
        qint64 id = 1;
        for (const QString& o : options)
            f.addBook(o == "-" ? book(id++) : book(id++, o));
        const auto config = f.getBookConfig();
        if (expected == "<none>") {
            QVERIFY(!config);
        } else {
            QVERIFY(config);
            // An option that is not set and an empty one both read as "" here, so the row does not
            // depend on which of the two is stored.
            QCOMPARE(config->range.value_or(QString()), expected);
            QCOMPARE(*config, *f.books().first().config);
        }
    }

    void memberFilter()
    {
        BookMemberFilter f(BookMember(1, "a"));
        QSignalSpy spy(&f, &BookMemberFilter::changed);
        QCOMPARE(f.getKey(), QStringLiteral("members"));
        f.addMember(BookMember(1, "b"));
        // A member already chosen leaves the list as it is but still notifies.
        f.addMember(BookMember(2, "a"));
        // The second argument identifies a member: (2, "a") is the same as (1, "a") and is not
        // listed twice.
        QCOMPARE(f.getValue(), QStringLiteral("a,b"));
        // The repeated member was counted too, unlike in the book filter, where a duplicate sends
        // no signal.
        QCOMPARE(spy.count(), 2);
        f.addMember(std::nullopt);
        QCOMPARE(spy.count(), 2);
        QVERIFY(f.contains("b"));
        QVERIFY(f.contains2(BookMember(9, "b")));
        // Removes "a", and the next toggle appends "c" after "b". Two more signals bring the count
        // to 4.
        f.toggle(BookMember(1, "a"));
        f.toggle(BookMember(1, "c"));
        QCOMPARE(f.getValue(), QStringLiteral("b,c"));
        QCOMPARE(f.asSet(), (QSet<QString>{"b", "c"}));
        QCOMPARE(spy.count(), 4);

        BookMemberFilter other;
        // A null source is accepted here; the copy after it fills the filter.
        other.copy(nullptr);
        other.copy(&f, false);
        QCOMPARE(other.getValue(), QStringLiteral("b,c"));
        QSignalSpy otherSpy(&other, &BookMemberFilter::changed);
        other.copy(&f);
        QCOMPARE(otherSpy.count(), 1);
        QCOMPARE(BookMemberFilter().getValue(), QString());
    }

    void categoryFilter()
    {
        Category food(QStringLiteral("Food"), Category::kTypeSpend);
        food.id = 5;
        CategoryFilter f = CategoryFilter::newSingle(food);
        QVERIFY(f.single);
        QCOMPARE(f.getKey(), QStringLiteral("cates"));
        QCOMPARE(f.getSingle()->id, std::optional<qint64>(5));
        Category salary(QStringLiteral("Salary"), Category::kTypeIncome);
        salary.id = 6;
        // In single mode adding replaces: Salary takes the place of Food, although one is income
        // and the other spending.
        f.add(salary);
        QCOMPARE(f.categories().size(), 1);
        QCOMPARE(f.getSingle()->id, std::optional<qint64>(6));
    }

    // -1 stands for all types and never shares the list with a specific type.
    void typesFilter_data()
    {
        QTest::addColumn<bool>("single");
        QTest::addColumn<QList<int>>("added");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("all");

        QTest::newRow("new multiple") << false << QList<int>{} << "-1" << true;
        QTest::newRow("multiple 0 and 1") << false << QList<int>{0, 1} << "0,1" << false;
        // Adding -1 throws out 0 and 1, as the choice of all covers them.
        QTest::newRow("multiple back to all") << false << QList<int>{0, 1, -1} << "-1" << true;
        // The reverse: 5 drives out the -1, and the 0 from before does not come back.
        QTest::newRow("multiple after all") << false << QList<int>{0, -1, 5} << "5" << false;
        QTest::newRow("multiple twice") << false << QList<int>{2, 2} << "2" << false;
        QTest::newRow("new single") << true << QList<int>{} << "-1" << true;
        QTest::newRow("single 0 then 1") << true << QList<int>{0, 1} << "1" << false;
        QTest::newRow("single back to all") << true << QList<int>{0, -1} << "-1" << true;
    }

    void typesFilter()
    {
        QFETCH(bool, single);
        QFETCH(QList<int>, added);
        QFETCH(QString, value);
        QFETCH(bool, all);
        // The mode is fixed here and also decides the key, "type" for single and "types" for
        // multiple.
        TypesFilter f(single);
        for (int t : added)
            f.add(t);
        QCOMPARE(f.getValue(), value);
        QCOMPARE(f.isAll(), all);
        QCOMPARE(f.getKey(), single ? QStringLiteral("type") : QStringLiteral("types"));

        // Starts in the opposite mode, so the value checked next must come from the source and not
        // from what the mode would give.
        TypesFilter copy(!single);
        copy.copy(&f);
        QCOMPARE(copy.getValue(), value);
        // A null source empties the list. That is not the same as all types, which needs the -1
        // entry, so isAll() is false.
        copy.copy(nullptr);
        QCOMPARE(copy.getValue(), QString());
        QVERIFY(!copy.isAll());
    }

    void assetsFilter()
    {
        QVERIFY(AssetsFilter().isAll());
        QVERIFY(!AssetsFilter().getSingle());
        // Asset 4 is passed on its own and again in the list. It is kept once, at the front, which
        // gives "4,2,9".
        AssetsFilter f(asset(4), {asset(2), asset(4), asset(9)});
        QVERIFY(!f.isAll());
        QCOMPARE(f.getKey(), QStringLiteral("assets"));
        QCOMPARE(f.getValue(), QStringLiteral("4,2,9"));
        QCOMPARE(f.getSingle()->assetId, qint64(4));
        QCOMPARE(f.ids(), (QSet<qint64>{2, 4, 9}));
        QCOMPARE(AssetsFilter(std::nullopt, {asset(7)}).getValue(), QStringLiteral("7"));
    }

    // -1 stands for a bound that is not set. Whole amounts are still written with one decimal, so
    // 10 becomes "10.0".
    void moneyFilter_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("value");

        QTest::newRow("new") << -1.0 << -1.0 << "-1.0,-1.0";
        QTest::newRow("whole bounds") << 10.0 << 100.0 << "10.0,100.0";
        QTest::newRow("no upper bound") << 12.5 << -1.0 << "12.5,-1.0";
        QTest::newRow("cents") << 0.01 << 99999.99 << "0.01,99999.99";
        // In binary doubles 0.1 + 0.2 is slightly more than 0.3. The text must keep all 17
        // significant digits, which a fixed or shorter precision would cut off.
        QTest::newRow("binary fraction") << 0.1 + 0.2 << -1.0 << "0.30000000000000004,-1.0";
    }

    void moneyFilter()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(QString, value);
        MoneyFilter f;
        f.min = min;
        f.max = max;
        QCOMPARE(f.getKey(), QStringLiteral("moneyrange"));
        QCOMPARE(f.getValue(), value);
        f.clear();
        QCOMPARE(f.getValue(), QStringLiteral("-1.0,-1.0"));
    }

    void keywordAndSort()
    {
        QCOMPARE(KeywordFilter().getValue(), QString(""));
        QCOMPARE(KeywordFilter(QStringLiteral("rent")).getValue(), QStringLiteral("rent"));
        QCOMPARE(KeywordFilter().getKey(), QStringLiteral("keyword"));

        const SortFilter desc(3, false);
        QCOMPARE(desc.getKey(), QStringLiteral("sort"));
        // The direction is written as a digit after the sort code, 0 for descending and 1 for
        // ascending.
        QCOMPARE(desc.getValue(), QStringLiteral("3,0"));
        QCOMPARE(SortFilter(0, true).getValue(), QStringLiteral("0,1"));
    }

    void sortParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sortType"); // -99: nothing read
        QTest::addColumn<bool>("asc");

        QTest::newRow("descending") << "3,0" << 3 << false;
        QTest::newRow("ascending") << "2,1" << 2 << true;
        // Just 1 means ascending; any other number, such as 5, reads as descending.
        QTest::newRow("other direction") << "2,5" << 2 << false;
        QTest::newRow("no direction") << "4" << 4 << false;
        // An unreadable direction falls back to descending, whereas an unreadable sort code, in
        // the last row, rejects the whole text.
        QTest::newRow("direction text") << "4,x" << 4 << false;
        QTest::newRow("empty") << "" << -99 << false;
        QTest::newRow("code text") << "x,1" << -99 << false;
    }

    void sortParse()
    {
        QFETCH(QString, text);
        QFETCH(int, sortType);
        QFETCH(bool, asc);
        const auto f = SortFilter::parse(text);
        if (sortType == -99) {
            QVERIFY(!f);
            // Leaves here because there is no parsed filter to look into.
            return;
        }
        QVERIFY(f);
        QCOMPARE(f->sortType, sortType);
        QCOMPARE(f->asc, asc);
        // Writing and reading again must be stable: "2,5" is read as descending, written as "2,0",
        // and reads back to the same text.
        QCOMPARE(SortFilter::parse(f->getValue())->getValue(), f->getValue());
    }

    void sourceAndImage()
    {
        QCOMPARE(SourceFilter().source, -1);
        QCOMPARE(SourceFilter(120).getKey(), QStringLiteral("source"));
        QCOMPARE(SourceFilter::getTitle(0), S::bill_source_by_hand());
        QCOMPARE(SourceFilter::getTitle(1), S::bill_source_import());
        QCOMPARE(SourceFilter::getTitle(120), S::repeattask_list_title());
        QCOMPARE(SourceFilter::getTitle(121), S::installment_list_title());
        QCOMPARE(SourceFilter::getTitle(-1), S::all());
        // A code without a title of its own, here 7, gets the same text as -1, the value for no
        // choice.
        QCOMPARE(SourceFilter::getTitle(7), S::all());

        QCOMPARE(ImageFilter().image, -1);
        QCOMPARE(ImageFilter(1).getKey(), QStringLiteral("images"));
        QCOMPARE(ImageFilter::getTitle(1), S::bill_image_has());
        QCOMPARE(ImageFilter::getTitle(0), S::bill_image_none());
        QCOMPARE(ImageFilter::getTitle(-1), S::all());
    }

    void serverParameter()
    {
        const DateFilter month = DateFilter::create(2026, 5);
        MoneyFilter money;
        // The upper bound is left at its default, so it appears as -1.0 in the parameter.
        money.min = 12.5;
        TypesFilter types;
        types.add(0);
        types.add(1);
        const SortFilter sort(3, false);
        // The pairs follow the order of this list, and the null entry between money and types
        // leaves no gap.
        QCOMPARE(
            BaseFilter<QString>::buildFilterParams({&month, &money, nullptr, &types, &sort}),
            QStringLiteral(
                "{\"month\":\"2026,5\",\"moneyrange\":\"12.5,-1.0\",\"types\":\"0,1\",\"sort\":\"3,0\"}"));
    }
};

ZV_TEST_MAIN(TestFilters)
#include "tst_filters.moc"
