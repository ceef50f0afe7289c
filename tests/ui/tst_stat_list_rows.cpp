/*
 * Tests the widgets that make up the statistics lists: the category row with its share text and
 * bar, the row showing the income, spending and balance of a period, and a table head. Rows are
 * built from stats held in memory, then read back through accessors and through child labels found
 * by object name. The expected money texts rely on the separators that initTestCase sets before
 * the first case runs. Data-driven cases put their limits, such as the 2 % mark, into named rows,
 * so a failure names the rule that changed.
 */
#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"
#include "support/test_main.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/linear_percent_view.h"
#include "ui/kit/page_helpers.h"
#include "ui/statistics/category_stat_widget.h"
#include "ui/statistics/daily_stat_detail_header_layout.h"
#include "ui/statistics/stat_detail_row_widget.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>

#include <limits>

using namespace zv;

namespace {

// Leaves the amounts of the stat empty, because the category row receives its value and total as
// separate constructor arguments.
CategoryStat rowStat(const QString& name, int type = Category::kTypeSpend)
{
    auto c = std::make_shared<Category>(name, type);
    c->id = 5;
    return CategoryStat(c);
}

// Hands the entry out as the base type that the period row accepts. Income and spending are added
// one by one, and the balance on the row has to follow from the two: 40 and 40 give "0.00".
std::shared_ptr<TimeGroupStat> periodEntry(double income, double spend)
{
    auto entry = std::make_shared<MonthStat>(QStringLiteral("Mar"), 3);
    entry->stat.addPureIncome(income);
    entry->stat.addPureSpend(spend);
    return entry;
}

// Returns a marker when the label is missing instead of dereferencing null, so a wrong object name
// fails as an ordinary text mismatch. The search goes through nested children too.
QString labelText(const QWidget* parent, const char* name)
{
    const auto* label = parent->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestStatListRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // This is static state of the formatter, set once for the whole class. Texts such as "30.00"
    // below are written to match it.
    void initTestCase() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }

    void shareAndBar_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("share");
        QTest::addColumn<double>("bar");
        // The text is rounded to two decimals, 12.3456 to 12.35, while the bar keeps the unrounded
        // ratio 0.123456.
        QTest::newRow("12.3456 %") << 12.3456 << 100.0 << " 12.35%" << 0.123456;
        // A trailing zero is dropped, but one decimal stays: "50.0%", neither "50.00%" nor "50%".
        QTest::newRow("one half") << 50.0 << 100.0 << " 50.0%" << 0.5;
        QTest::newRow("12.3 %") << 12.3 << 100.0 << " 12.3%" << 0.123;
        // The limit itself still prints as a number; the "<2%" text begins below it.
        QTest::newRow("exactly 2 %") << 2.0 << 100.0 << " 2.0%" << 0.02;
        // Only the text gives up precision here. The bar still draws the true 0.015.
        QTest::newRow("1.5 %") << 1.5 << 100.0 << " <2%" << 0.015;
        // The bar has a floor of 0.01: 0.3 of 100 is 0.003 and is raised to it, so a tiny share
        // stays visible.
        QTest::newRow("0.3 %") << 0.3 << 100.0 << " <2%" << 0.01;
        // A total of zero must not end in a division result such as infinity. It shows as the
        // smallest share with the shortest bar.
        QTest::newRow("total 0") << 10.0 << 0.0 << " <2%" << 0.01;
        QTest::newRow("the whole") << 80.0 << 80.0 << " 100.0%" << 1.0;
    }
    void shareAndBar()
    {
        QFETCH(double, value);
        QFETCH(double, total);
        QFETCH(QString, share);
        QFETCH(double, bar);
        // One ratio feeds both the text and the bar, so the two are checked from the same input.
        const double ratio = CategoryStatWidget::ratioOf(value, total);
        QCOMPARE(CategoryStatWidget::shareText(ratio), share);
        QCOMPARE(CategoryStatWidget::barRatio(ratio), bar);

        // The same numbers go through a real row as well, which ties the constructor to the static
        // helpers tested above.
        CategoryStatWidget row(rowStat(QStringLiteral("Food")), 0, value, total, 0, false);
        QCOMPARE(row.shownShare(), share);
        QCOMPARE(row.shownBar(), bar);
        // The share is appended to the name in a single label, which is why the expected shares
        // begin with a space: "Food" and " 50.0%" read "Food 50.0%".
        QCOMPARE(labelText(&row, "CategoryStatName"), QStringLiteral("Food") + share);
        QCOMPARE(row.findChild<LinearPercentView*>("CategoryStatBar")->fraction(), bar);
    }

    void categoryRowColourAndTap()
    {
        CategoryStat stat = rowStat(QStringLiteral("Salary"), Category::kTypeIncome);
        stat.stat.addPureIncome(30);
        // Starts at a value that no row index has, so a tap that never reaches the callback cannot
        // pass.
        int tappedIndex = -1;
        QString tappedName;
        CategoryStatWidget income(stat, 1, 30, 100, 13, true, [&](const CategoryStat& s, int index) {
            tappedName = s.title();
            tappedIndex = index;
        });
        QCOMPARE(income.color(), QColor::fromRgba(0xFF00C853));
        QCOMPARE(labelText(&income, "CategoryStatValue"), QStringLiteral("30.00"));
        income.tap();
        QCOMPARE(tappedIndex, 13);
        QCOMPARE(tappedName, QStringLiteral("Salary"));
        // The 12th spend row takes the first spend colour again.
        QCOMPARE(CategoryStatWidget(rowStat(QStringLiteral("S")), 0, 1, 2, 11, false).color(),
                 QColor::fromRgba(0xFFFD663F));

        // A default CategoryStat carries no category to name, so the row shows an error label
        // instead of failing on it.
        const CategoryStatWidget broken(CategoryStat(), 0, 1, 2, 0, false);
        QCOMPARE(labelText(&broken, "CategoryStatError"), S::stat_row_error());
        QVERIFY(!broken.hasTap());
    }

    void periodValues_data()
    {
        QTest::addColumn<double>("income");
        QTest::addColumn<double>("spend");
        QTest::addColumn<QString>("incomeText");
        QTest::addColumn<QString>("spendText");
        QTest::addColumn<QString>("balance");
        // From 0 up the number is passed to getBillColor; a negative one selects the body text
        // colour of the theme. A balance of -1500000 expects 0, one of +2500000 expects 1.
        QTest::addColumn<int>("colourType");
        // Millions in full, as the report's other rows: never "2.50M".
        QTest::newRow("millions of spending") << 0.0 << 1500000.0 << "0.00"
                                              << "1500000.00"
                                              << "-1500000.00" << 0;
        // A gain carries an explicit plus sign, unlike the income text beside it.
        QTest::newRow("millions of income") << 2500000.0 << 0.0 << "2500000.00"
                                            << "0.00"
                                            << "+2500000.00" << 1;
        // Even is neither a gain nor a loss: the plain text colour (-1).
        QTest::newRow("zero balance") << 40.0 << 40.0 << "40.00"
                                      << "40.00"
                                      << "0.00" << -1;
        // The thousands switch is off by default.
        QTest::newRow("exactly a million") << 1000000.0 << 0.0 << "1000000.00"
                                           << "0.00"
                                           << "+1000000.00" << 1;
    }
    void periodValues()
    {
        QFETCH(double, income);
        QFETCH(double, spend);
        QFETCH(QString, incomeText);
        QFETCH(QString, spendText);
        QFETCH(QString, balance);
        QFETCH(int, colourType);
        StatDetailRowWidget row(periodEntry(income, spend), {}, false);
        QCOMPARE(labelText(&row, "StatDetailTitle"), QStringLiteral("Mar"));
        QCOMPARE(labelText(&row, "StatDetailIncome"), incomeText);
        QCOMPARE(labelText(&row, "StatDetailSpend"), spendText);
        QCOMPARE(labelText(&row, "StatDetailBalance"), balance);
        QCOMPARE(row.findChild<QLabel*>("StatDetailBalance")->palette().color(QPalette::WindowText),
                 colourType < 0 ? ThemeHelper::currentTheme().bodyMedium.color : getBillColor(colourType));
        // A row that is not the last keeps its dividing line; periodRowFrameAndTap checks the last
        // row, where it is 0.
        QCOMPARE(row.bottomLine(), 0.5);
    }

    void periodRowFrameAndTap()
    {
        int taps = 0;
        auto day = std::make_shared<DayStat>(QStringLiteral("3/5"), 1709600000);
        day->stat.addPureSpend(8);
        // The final argument marks the last row of the list, which drops its bottom line and takes
        // the corners of the bottom option background.
        StatDetailRowWidget last(
            day, [&] { ++taps; }, true);
        QCOMPARE(last.bottomLine(), 0.0);
        QCOMPARE(last.corners(), buildOptionBgBottom());
        last.tap();
        QCOMPARE(taps, 1);

        // An entry of no period kind shows nothing.
        struct OtherEntry final : TimeGroupStat
        {
            // Derives straight from the base type, so the row cannot recognise it as a day, month
            // or year.
            QString getTitleStr() const override { return {}; }
        };
        const StatDetailRowWidget other(std::make_shared<OtherEntry>(), {}, false);
        QVERIFY(other.findChildren<QLabel*>().isEmpty());
    }

    void tableHead()
    {
        const DailyStatDetailHeaderLayout head(S::stat_title_table_month(), S::date());
        QStringList texts;
        // Both lists are sorted before the comparison, since child order need not match the order
        // on screen. The case therefore fixes which texts appear, not where they stand.
        for (const QLabel* label : head.findChildren<QLabel*>())
            texts << label->text();
        texts.sort();
        QStringList expected{S::stat_title_table_month(), S::date(), S::income(), S::spend(), S::balance()};
        expected.sort();
        QCOMPARE(texts, expected);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object that lists the test slots would be undefined.
ZV_TEST_MAIN(TestStatListRows)
#include "tst_stat_list_rows.moc"
