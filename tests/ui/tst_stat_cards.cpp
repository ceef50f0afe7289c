/*
 * Tests the statistics charts from the inside out: pie sections and label placement, then the
 * member, category and time cards, and last a whole page filled from stored bills. Label placement
 * is checked as plain geometry with a made-up text width, so the numbers do not depend on a font.
 * Most card tests pass in statistics built by hand, and pies are put in a window of known size
 * because the ring width can follow it. The bars-or-lines choice is stored for the whole device
 * and outlives a card, so it is removed before and after each test, and the hooks are reset with
 * it.
 */
#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/zv_money_formatter.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/category.h"
#include "model/stat/day_stat.h"
#include "model/stat/month_stat.h"
#include "model/stat/year_stat.h"
#include "net/book_manager.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/page_host.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/chart/line_chart_widget.h"
#include "ui/kit/chart/pie_chart_widget.h"
#include "ui/kit/chart/pie_label_layout.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/category_pie_chart_builder.h"
#include "ui/statistics/category_pie_chart_wrapper.h"
#include "ui/statistics/chart_mode_button.h"
#include "ui/statistics/daily_chart_wrapper.h"
#include "ui/statistics/member_pie_chart_wrapper.h"
#include "ui/statistics/month_chart_wrapper.h"
#include "ui/statistics/stat_chart_mode.h"
#include "ui/statistics/year_chart_wrapper.h"

#include <QSignalSpy>
#include <QtMath>

#include <cmath>

using namespace zv;
using namespace zv::test;

namespace {

const QString kMe = QStringLiteral("u-me");

// The kind follows from the spend amount: above 0 makes a spend category (0), otherwise an income
// one (1). So amounts of 0 and 10 give an income category with 10 of income. An amount of 0 is not
// added to the stat.
CategoryStat categoryStat(qint64 id, const QString& name, double spend, double income = 0)
{
    auto category = std::make_shared<Category>(name, spend > 0 ? 0 : 1);
    category->id = id;
    CategoryStat stat(category);
    if (spend > 0)
        stat.stat.addPureSpend(spend);
    if (income > 0)
        stat.stat.addPureIncome(income);
    return stat;
}

// With both amounts at 0 the member still exists but has an empty stat, which the member card test
// needs for its case of nobody above 0.
MemberStat memberStat(const QString& id, const QString& name, double spend, double income)
{
    MemberStat m;
    m.userid = id;
    m.userName = name;
    if (spend > 0)
        m.stat.addPureSpend(spend);
    if (income > 0)
        m.stat.addPureIncome(income);
    return m;
}

/// A window of the given size holding `child`, so sizes follow the layout classes.
struct SizedHost
{
    explicit SizedHost(QSize size) { window.resize(size); }
    // Parent of the widgets under test. Those made with plain new are deleted with it; those held
    // in a unique_ptr must be declared after the host, so that they are destroyed first and not
    // deleted twice.
    QWidget window;
};

/// The y of an outside label anchor of a section centred at `angle` degrees.
double anchorY(const PieLabelLayout::Geometry& g, double angle)
{
    // Angles run clockwise from the top: 0 lies above the centre, 90 level with it and 180 below.
    // The anchor sits 10 px outside the ring. With the centre at y 150 and a radius of 100, 62
    // degrees gives 150 - 0.469 * 110, about 98.4.
    return g.centre.y() - std::cos(qDegreesToRadians(angle)) * (g.outerRadius + 10);
}

/// The mid angle (right half) whose anchor lies `dy` below the one at `angle`.
double angleBelow(const PieLabelLayout::Geometry& g, double angle, double dy)
{
    // Solves anchorY(result) = anchorY(angle) + dy for the angle. With a radius of 100, 62 degrees
    // and 14 px give 0.469 - 14 / 110 = 0.342, about 70 degrees. acos() returns 0 to 180, hence
    // the right half, and the value must not drop below -1.
    const double c = std::cos(qDegreesToRadians(angle)) - dy / (g.outerRadius + 10);
    return qRadiansToDegrees(std::acos(c));
}

// Stands in for a real font: a character is 0.6 of the size wide, so 16 characters at size 10 take
// 96 px.
double fixedWidth(const QString& text, double size)
{
    return text.size() * size * 0.6;
}

// March 2024 with a single entry, a spend of 10 on the 2nd; the other days have no entry at all.
BaseChartWrapper::Data dayData()
{
    BaseChartWrapper::Data data;
    data.dateFilter = DateFilter::create(2024, 3);
    QList<std::shared_ptr<TimeGroupStat>> entries;
    auto day = std::make_shared<DayStat>(QStringLiteral("03-02"), localDateTime(2024, 3, 2, 9).toSecsSinceEpoch());
    day->stat.addPureSpend(10);
    entries << day;
    data.timeGroupStats = entries;
    return data;
}

// A filter year of -1 means all time. The two years are listed newest first.
BaseChartWrapper::Data yearData()
{
    BaseChartWrapper::Data data;
    data.dateFilter = DateFilter::newYearFilter(-1);
    QList<std::shared_ptr<TimeGroupStat>> entries;
    for (int year : {2024, 2023}) {
        auto y = std::make_shared<YearStat>();
        y->year = year;
        y->stat.addPureSpend(100);
        entries << y;
    }
    data.timeGroupStats = entries;
    return data;
}

} // namespace

class TestStatCards : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<TempDatabase> db;

private Q_SLOTS:
    // The expected amounts, such as 100.00, are written with a decimal point, so the separators
    // are fixed once for the whole run.
    void initTestCase() { ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(",")); }
    // Leaves each test signed out and without a stored chart mode; a test that needs a user sets
    // the hook itself. A mode saved by an earlier test would otherwise win over the default.
    void init()
    {
        clock = std::make_unique<FakeClock>(localDateTime(2024, 3, 15, 10).toMSecsSinceEpoch());
        db = std::make_unique<TempDatabase>(QStringLiteral("statcards"));
        (void)KV::removeSys(QString::fromLatin1(StatChartMode::kKey));
        CoreHooks::reset();
        NamedPages::reset();
    }
    // Removes the stored mode while the temporary database still exists, as init() does after
    // creating it. The clock is released last.
    void cleanup()
    {
        CoreHooks::reset();
        (void)KV::removeSys(QString::fromLatin1(StatChartMode::kKey));
        db.reset();
        clock.reset();
    }

    void categoryPieLabelsAndColours()
    {
        const QList<CategoryStat> spend{categoryStat(1, QStringLiteral("Food"), 60),
                                        categoryStat(2, QStringLiteral("Rent"), 40)};
        SizedHost host({1280, 800});
        std::unique_ptr<PieChartWidget> pie(
            CategoryPieChartBuilder::buildCategoryPieChart(&host.window, spend, 100, 0, 0, false, true));
        QCOMPARE(pie->style().seriesId, QStringLiteral("Cates"));
        QCOMPARE(pie->slices().size(), 2);
        // The share is taken of the total passed in, 60 of 100, and has two decimals even when it
        // is whole. Colours go by position in the list, from the first one of the palette.
        QCOMPARE(pie->slices()[0].label, QStringLiteral("Food 60.00%"));
        QCOMPARE(pie->slices()[1].label, QStringLiteral("Rent 40.00%"));
        QCOMPARE(pie->slices()[0].color, QColor::fromRgba(0xFFFD663F));
        QCOMPARE(pie->slices()[1].color, QColor::fromRgba(0xFFFDA93D));
        QCOMPARE(pie->style().centreTitle, S::total());
        QCOMPARE(pie->style().centreValue, QStringLiteral("100.00"));
        QCOMPARE(pie->style().strokeWidth, 0.1);
        // Kind 1 takes the income palette even for this spend list; the colour is the one thing
        // looked at here.
        QCOMPARE(CategoryPieChartBuilder::slices(spend, 100, 1)[0].color, QColor::fromRgba(0xFF00C853));

        // An empty list: the grey ring and the total of nothing.
        std::unique_ptr<PieChartWidget> empty(
            CategoryPieChartBuilder::buildCategoryPieChart(&host.window, {}, 0, 0, 0, false, true));
        // A total of 0 must not lead to a share: there are no labels, and the centre shows 0.00.
        // The ring stays a ring here, unlike the filled disc of an empty member pie.
        QCOMPARE(empty->style().seriesId, QStringLiteral("Empty-Pie"));
        QCOMPARE(empty->style().emptyColor, QColor::fromRgba(0xFFE0E0E0));
        QVERIFY(!empty->style().emptyAsDisc);
        QCOMPARE(empty->style().centreValue, QStringLiteral("0.00"));
        QVERIFY(empty->labelPlacements().isEmpty());
    }

    // Whole amounts drop their decimals and others show two, so 25.5 reads 25.50 and not 25.5.
    void valueLabels_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("label");
        QTest::newRow("whole") << 25.0 << QStringLiteral("Food 25");
        QTest::newRow("cents") << 25.5 << QStringLiteral("Food 25.50");
    }
    void valueLabels()
    {
        QFETCH(double, amount);
        QFETCH(QString, label);
        const auto slices =
            CategoryPieChartBuilder::slices({categoryStat(1, QStringLiteral("Food"), amount)}, amount, 0, true);
        // The last argument of slices() puts the amount into the label in place of the share.
        // labelKeep is the part that must stay whole when the label is shortened, so it has to be
        // the end of the label.
        QCOMPARE(slices[0].label, label);
        QVERIFY(label.endsWith(slices[0].labelKeep));
    }

    // A window 400 px wide gives the category pie a ring of 30, one 1280 px wide a ring of 20.
    void ringWidthFollowsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("categoryRing");
        QTest::newRow("phone") << QSize(400, 860) << 30.0;
        QTest::newRow("desktop") << QSize(1280, 800) << 20.0;
    }
    void ringWidthFollowsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(double, categoryRing);
        SizedHost host(size);
        std::unique_ptr<PieChartWidget> pie(CategoryPieChartBuilder::buildCategoryPieChart(
            &host.window, {categoryStat(1, QStringLiteral("Food"), 5)}, 5, 0));
        QCOMPARE(pie->style().ringWidth, categoryRing);
        // The member pie keeps its ring of 30 in both rows; the category pie is the one that
        // follows the window.
        std::unique_ptr<PieChartWidget> members(MemberPieChartWrapper::buildMemberPieChart(
            &host.window, {memberStat(QStringLiteral("a"), QStringLiteral("Ann"), 5, 0)}, 5, 0));
        QCOMPARE(members->style().ringWidth, 30.0);
        QCOMPARE(members->style().labelSize, 10.0);
    }

    void labelsInsideOrOutside()
    {
        PieLabelLayout::Geometry g;
        g.area = QSizeF(400, 200);
        g.centre = QPointF(200, 100);
        g.outerRadius = 80;
        g.ringWidth = 30;
        // A half-ring section whose short text fits the 25 px inside room.
        QList<PieLabelLayout::Section> sections{{0, 180, QStringLiteral("ab"), QString()},
                                                {180, 180, QStringLiteral("a label 12.50%"),
                                                 QStringLiteral("12.50%")}};
        // The first section is centred at 90 degrees, on the right, and the second at 270, on the
        // left. The inside room is the 30 px ring less 5. At size 10, "ab" takes 12 px and fits,
        // while the 14 characters of the other text take 84 px and have to go outside.
        const auto placed = PieLabelLayout::layout(g, sections, fixedWidth);
        QCOMPARE(placed.size(), 2);
        QVERIFY(placed[0].inside);
        QCOMPARE(placed[0].room, 25);
        QVERIFY(!placed[1].inside);
        // Outside on the left: the text ends 15 px beyond the ring, on the ring's middle line.
        QCOMPARE(placed[1].room, int(std::lround(200 - 80 - 10)));
        // The room outside is counted from 10 px beyond the ring, 200 - 80 - 10 = 110, and the
        // text ends another 5 px out, at x 105. At 270 degrees the cosine is 0, which puts the
        // label level with the centre at y 100.
        QVERIFY(std::abs(placed[1].box.right() - (200 - 80 - 15)) < 0.01);
        QVERIFY(std::abs(placed[1].box.center().y() - 100) < 0.01);
        QCOMPARE(placed[1].shownText, sections[1].text);

        // No room inside (a 5 px ring) nor outside: no label.
        g.area = QSizeF(170, 200);
        // The ring now starts 5 px from the left edge, so 85 - 80 - 10 leaves less than nothing
        // outside. Inside, 5 - 5 leaves nothing either, and the section is dropped from the
        // result.
        g.centre = QPointF(85, 100);
        g.ringWidth = 5;
        const auto none = PieLabelLayout::layout(g, {{180, 180, QStringLiteral("long long text"), {}}}, fixedWidth);
        QVERIFY(none.isEmpty());
    }

    // The distances lie on both sides of the 13.5 px line height: 6 and 9 fall short of it, and 14
    // clears it by half a pixel.
    void crowdedOutsideLabelsAreLeftOut_data()
    {
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("kept");
        QTest::newRow("6 px below: left out") << 6.0 << false;
        // Past the 8 px label size, but the 13.5 px lines would still overlap.
        QTest::newRow("9 px below: left out") << 9.0 << false;
        QTest::newRow("14 px below: kept") << 14.0 << true;
    }
    void crowdedOutsideLabelsAreLeftOut()
    {
        QFETCH(double, dy);
        QFETCH(bool, kept);
        PieLabelLayout::Geometry g;
        g.area = QSizeF(600, 300);
        g.centre = QPointF(300, 150);
        g.outerRadius = 100;
        g.ringWidth = 20;
        g.labelSize = 8;
        // Two thin sections on the right, centred at 62 degrees and `dy` lower.
        const double first = 62;
        const double second = angleBelow(g, first, dy);
        // The second section starts at 64 degrees, so its sweep is twice the way from there to its
        // centre. For 14 px the centre is near 70 degrees and the sweep near 12.
        const double sweep2 = 2 * (second - 64);
        // Holds while the second centre lies past 64 degrees. The tightest row, 6 px, puts it near
        // 65.5, which leaves a sweep of about 3.
        QVERIFY(sweep2 > 0);
        // The sections without text fill the circle up to 360 degrees and get no label, so the two
        // labelled ones have the indexes 1 and 2.
        QList<PieLabelLayout::Section> sections{
            {0, 60, QString(), QString()},
            {60, 4, QStringLiteral("one 2.00%"), QStringLiteral("2.00%")},
            {64, sweep2, QStringLiteral("two 1.00%"), QStringLiteral("1.00%")},
            {64 + sweep2, 296 - sweep2, QString(), QString()}};
        const auto placed = PieLabelLayout::layout(g, sections, fixedWidth);
        QCOMPARE(placed.size(), kept ? 2 : 1);
        // section is the index in the input list, not in the result. When two labels collide, the
        // earlier section keeps its label and the later one loses it.
        QCOMPARE(placed[0].section, 1);
        QVERIFY(!placed[0].inside);
        QVERIFY(std::abs(placed[0].box.center().y() - anchorY(g, first)) < 0.01);
        if (kept) {
            QCOMPARE(placed[1].section, 2);
            QVERIFY(std::abs(placed[1].box.center().y() - anchorY(g, first) - dy) < 0.01);
            QVERIFY(!placed[1].box.intersects(placed[0].box));
        }
    }

    void amountsAreNeverCut()
    {
        // fit() takes the size by reference and may lower it. The 16 characters need 96 px at size
        // 10 and still 72 px at 7.5, more than the 60 px given, so the text is shrunk and the name
        // is shortened as well.
        double size = 10;
        // Too narrow for the whole text: the name gives way, the share stays whole.
        const QString shown =
            PieLabelLayout::fit(QStringLiteral("Groceries 12.50%"), QStringLiteral("12.50%"), 60, size, fixedWidth);
        QVERIFY2(shown.endsWith(QStringLiteral(" 12.50%")), qPrintable(shown));
        QVERIFY(shown.contains(QChar(0x2026)));
        QCOMPARE(size, 7.5);
        // Set back because the call above has left 7.5 in it.
        size = 10;
        // Even the bare amount does not fit: 8 characters take 48 px at size 10 and 36 px at 7.5,
        // against 10 px of room. It is returned whole and runs over, since a cut amount would read
        // as a different number.
        QCOMPARE(PieLabelLayout::fit(QStringLiteral("Groceries 1,234.56"), QStringLiteral("1,234.56"), 10, size,
                                     fixedWidth),
                 QStringLiteral("1,234.56"));
        size = 10;
        QCOMPARE(PieLabelLayout::fit(QStringLiteral("Food 1.00"), QStringLiteral("1.00"), 200, size, fixedWidth),
                 QStringLiteral("Food 1.00"));
        // The 9 characters take 54 of the 200 px, so neither the text nor the size changes.
        QCOMPARE(size, 10.0);
    }

    // Ann has spend and no income, Bob income and no spend, so the pie has one section for either
    // kind while the rows list both members.
    void memberCard()
    {
        TimeRangeStatistics stats;
        stats.stat.addPureSpend(80);
        stats.stat.addPureIncome(300);
        stats.memberStats = QList<MemberStat>{memberStat(QStringLiteral("a"), QStringLiteral("Ann"), 80, 0),
                                              memberStat(QStringLiteral("b"), QStringLiteral("Bob"), 0, 300)};
        QList<MemberStat> tapped;
        SizedHost host({1280, 800});
        // The window owns the card, so there is no delete here.
        auto* card = new MemberPieChartWrapper(stats, [&](const MemberStat& m) { tapped << m; }, &host.window);
        QCOMPARE(card->type(), 0);
        QCOMPARE(card->pie()->style().seriesId, QStringLiteral("MemberStats"));
        QCOMPARE(card->pie()->slices().size(), 1);
        QCOMPARE(card->pie()->slices()[0].label, QStringLiteral("Ann 100.00%"));
        QCOMPARE(card->pie()->slices()[0].color, QColor::fromRgba(0xFFFD663F));
        QCOMPARE(card->memberRows().size(), 2);
        const auto amounts = card->findChildren<AmountLabel*>(QStringLiteral("MemberStatValue"));
        QCOMPARE(amounts.size(), 2);
        // Bob's row shows his spend, 0.00, and not his income, because the card starts on kind 0.
        QCOMPARE(amounts[1]->text(), QStringLiteral("0.00"));
        // A row can be tapped even if its member has no section in the pie, and it passes on the
        // member it stands for.
        card->memberRows()[1]->tap();
        QCOMPARE(tapped.size(), 1);
        QCOMPARE(tapped[0].userName, QStringLiteral("Bob"));

        // Income: Bob's section in the income palette; the type stays with new data.
        card->switchButton()->setFocus();
        QTest::keyClick(card->switchButton(), Qt::Key_Right);
        QCOMPARE(card->type(), 1);
        QCOMPARE(card->pie()->slices()[0].label, QStringLiteral("Bob 100.00%"));
        // Bob is second in the member list but gets the first income colour, so colours count the
        // sections drawn, not the members.
        QCOMPARE(card->pie()->slices()[0].color, QColor::fromRgba(0xFF00C853));
        // New statistics must not put the card back on spend, or a reload would undo the user's
        // choice.
        card->setStatistics(stats);
        QCOMPARE(card->type(), 1);

        // Nobody above 0: the plain disc.
        TimeRangeStatistics none;
        none.memberStats = QList<MemberStat>{memberStat(QStringLiteral("a"), QStringLiteral("Ann"), 0, 0),
                                             memberStat(QStringLiteral("b"), QStringLiteral("Bob"), 0, 0)};
        card->setStatistics(none);
        // Both amounts are 0, so the pie has no sections, yet both members keep their rows.
        QVERIFY(card->pie()->slices().isEmpty());
        QVERIFY(card->pie()->style().emptyAsDisc);
        QCOMPARE(card->pie()->style().emptyColor, QColor::fromRgba(0xFFEEEEEE));
        QCOMPARE(card->memberRows().size(), 2);
    }

    void categoryCardSwitch()
    {
        TimeRangeStatistics stats;
        stats.stat.addPureSpend(60);
        stats.stat.addPureIncome(10);
        stats.spendCateStats = QList<CategoryStat>{categoryStat(1, QStringLiteral("Food"), 60)};
        stats.incomeCateStats = QList<CategoryStat>{categoryStat(2, QStringLiteral("Pay"), 0, 10)};
        QList<int> changes;
        SizedHost host({1280, 800});
        // The first argument asks for the switch, the second is the starting kind. Starting on
        // income makes Pay 10 of 10, so 100.00%, and puts 10.00 in the centre.
        auto* card = new CategoryPieChartWrapper(true, 1, stats, [&](int t) { changes << t; }, &host.window);
        QCOMPARE(card->switchButton()->items(), (QStringList{S::spend(), S::income()}));
        QCOMPARE(card->switchButton()->selectedIndex(), 1);
        QCOMPARE(card->pie()->slices()[0].label, QStringLiteral("Pay 100.00%"));
        QCOMPARE(card->pie()->style().centreValue, QStringLiteral("10.00"));
        card->switchButton()->setFocus();
        QTest::keyClick(card->switchButton(), Qt::Key_Left);
        // The callback reports the new kind, and it has not been called for the starting one: the
        // list holds a single 0.
        QCOMPARE(changes, QList<int>{0});
        auto* lone = new CategoryPieChartWrapper(false, 0, stats, {}, &host.window);
        // Without the switch the button object still exists, but it has no items and asks for no
        // height, so it can be read without a null check.
        QVERIFY(lone->switchButton()->items().isEmpty());
        QCOMPARE(lone->switchButton()->sizeHint().height(), 0);
    }

    // Mode 0 is lines and 1 is bars. The rows on either side of the cut-off show that it is
    // inclusive: registering exactly then still gives lines, one second later gives bars.
    void defaultChartMode_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("registered"); // -1: none
        QTest::addColumn<int>("mode");
        const qint64 cutoff = QDateTime(QDate(2022, 12, 12), QTime(0, 0)).toSecsSinceEpoch();
        // The registration time alone would give lines here, so the bars can come from nothing but
        // the missing user.
        QTest::newRow("signed out: bars") << false << qint64(cutoff - 86400) << 1;
        QTest::newRow("registered at the cut-off: lines") << true << cutoff << 0;
        QTest::newRow("a second later: bars") << true << qint64(cutoff + 1) << 1;
        QTest::newRow("the day before: lines") << true << qint64(cutoff - 86400) << 0;
        QTest::newRow("no registration time: bars") << true << qint64(-1) << 1;
    }
    void defaultChartMode()
    {
        QFETCH(bool, signedIn);
        QFETCH(qint64, registered);
        QFETCH(int, mode);
        if (signedIn)
            CoreHooks::userId = [] { return kMe; };
        // registered is captured by value because the hook stays set until cleanup(), after this
        // function's variables are gone.
        CoreHooks::userRegisterTime = [registered]() -> std::optional<qint64> {
            return registered < 0 ? std::nullopt : std::optional<qint64>(registered);
        };
        QCOMPARE(StatChartMode::read(), mode);
        DailyChartWrapper card(0, dayData());
        QCOMPARE(card.chartMode(), mode);
        // Compares the kind of chart actually built with the mode, so a card that reports one mode
        // and draws the other fails.
        QCOMPARE(bool(qobject_cast<LineChartWidget*>(card.chart())), mode == 0);
        // A stored choice wins over the default.
        StatChartMode::save(1 - mode);
        // The stored value is the opposite of the row's default, so falling back to the default
        // would fail the check in every row.
        QCOMPARE(StatChartMode::read(), 1 - mode);
    }

    void chartModeIsOneDeviceSetting()
    {
        CoreHooks::userId = [] { return kMe; };
        DailyChartWrapper first(0, dayData());
        // The user is signed in but the hooks give no registration time, so the default is bars.
        // The tooltip names the mode that a press leads to, not the current one.
        QCOMPARE(first.chartMode(), 1);
        QCOMPARE(first.modeButton()->toolTip(), S::stat_chart_mode_to_lines());
        first.modeButton()->setFocus();
        QTest::keyClick(first.modeButton(), Qt::Key_Space);
        QCOMPARE(first.chartMode(), 0);
        QVERIFY(qobject_cast<LineChartWidget*>(first.chart()));
        // The fallback of -5 is neither mode, so a setting that was not written cannot pass for
        // lines.
        QCOMPARE(KV::getSysInt(QString::fromLatin1(StatChartMode::kKey), -5), 0);
        // Another user, a later card, another kind of card: lines.
        CoreHooks::userId = [] { return QStringLiteral("u-other"); };
        DailyChartWrapper later(0, dayData());
        QCOMPARE(later.chartMode(), 0);
        // The month card gets the day data as well; its mode is what counts, and it comes from the
        // same setting.
        MonthChartWrapper month(0, dayData());
        QCOMPARE(month.chartMode(), 0);
        // The first card keeps its own mode when new data come.
        first.setData(dayData());
        QCOMPARE(first.chartMode(), 0);
    }

    // The type is not the index in the switch: 0 is spend, 1 income, -1 all and -2 balance. All
    // sits at index 3 on the yearly card but at index 2 on the daily one, which has no balance.
    void seriesSwitches()
    {
        YearChartWrapper year(-1, yearData());
        QVERIFY(!year.modeButton());
        QCOMPARE(year.switchButton()->items(), (QStringList{S::spend(), S::income(), S::balance(), S::all()}));
        QCOMPARE(year.switchButton()->selectedIndex(), 3);
        year.switchButton()->setFocus();
        QTest::keyClick(year.switchButton(), Qt::Key_Left);
        // One step left from All at index 3 lands on balance at index 2, which is type -2.
        QCOMPARE(year.statType(), -2);

        DailyChartWrapper day(-1, dayData());
        QCOMPARE(day.switchButton()->items(), (QStringList{S::spend(), S::income(), S::all()}));
        QCOMPARE(day.switchButton()->selectedIndex(), 2);
        // Choosing the current series again must not build the chart anew; a different one builds
        // it exactly once.
        const int builds = day.chartBuilds();
        day.onSwitchType(-1);
        QCOMPARE(day.chartBuilds(), builds);
        day.onSwitchType(1);
        QCOMPARE(day.statType(), 1);
        QCOMPARE(day.switchButton()->selectedIndex(), 1);
        QCOMPARE(day.chartBuilds(), builds + 1);
    }

    void pageFillsItsCards()
    {
        CoreHooks::userId = [] { return kMe; };
        // Puts the bill in the current book, with the user passed in as its owner. Type 1 is
        // income.
        const auto bill = [](qint64 id, int type, double money, const QDateTime& time, const QString& user) {
            Bill b = makeBill(id, type, money, time.toSecsSinceEpoch());
            b.userid = user;
            b.bookId = BookManager::instance().getCurrentBookId();
            return b;
        };
        // Income only in March: the daily card starts on Income.
        QVERIFY(BillDao()
                    .saveAll({bill(1, 1, 100, localDateTime(2024, 3, 2, 9), kMe),
                              bill(2, 1, 50, localDateTime(2024, 3, 5, 9), kMe)})
                    .ok());
        auto* page = BasePage::create<BillStatPage>();
        PageHost host(page, {1280, 800});
        // dataCount() goes up by one with each load, so waiting for 1, 2 and 3 in turn ties the
        // checks to the load they belong to.
        QTRY_COMPARE(page->state().dataCount(), 1);
        auto* daily = qobject_cast<DailyChartWrapper*>(page->chartCard());
        QVERIFY(daily);
        QCOMPARE(daily->statType(), 1);
        QVERIFY(page->rows().contains(daily));

        // A reload keeps the card with its series.
        daily->onSwitchType(-1);
        // The series was moved from Income, the start for this data, to All. A card that chose its
        // series afresh would go back to Income, so finding -1 below shows that the choice was
        // kept.
        page->state().refresh();
        QTRY_COMPARE(page->state().dataCount(), 2);
        // The same object must still be in place: the reload updates the card and does not replace
        // it, so the daily pointer stays usable up to the change of period.
        QCOMPARE(page->chartCard(), static_cast<BaseChartWrapper*>(daily));
        QCOMPARE(daily->statType(), -1);

        // All time: a yearly card on All in place of the daily one.
        page->state().selection().setDateFilter(DateFilter::newYearFilter(-1));
        // The filter is set before the refresh is asked for, so the load that follows reads the
        // new period.
        page->state().selection().bumpRefresh();
        QTRY_COMPARE(page->state().dataCount(), 3);
        QVERIFY(page->state().statistics().hasTimeGroupOfYear());
        QVERIFY(!page->memberCard());
        auto* years = qobject_cast<YearChartWrapper*>(page->chartCard());
        QVERIFY(years);
        QCOMPARE(years->statType(), -1);
        // cleanup() leaves the named pages as they are, so this test resets them itself.
        NamedPages::reset();
    }
};

ZV_TEST_MAIN(TestStatCards)
#include "tst_stat_cards.moc"
