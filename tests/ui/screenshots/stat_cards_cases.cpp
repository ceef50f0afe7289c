/*
 * Draws the statistics page with its bar and line charts and its category pie, and two pie cards
 * on their own. For the page cases, pageWith stores the chart mode and a set of last year's bills
 * before it pushes the page, and a StatCardsReset owned by the window removes both afterwards. The
 * separate cards need no database: cardsHost builds an empty scrolling column and addCards fills
 * it once the window is shown. Those two functions find each other's widgets by object name, so
 * the names must match.
 */
#include "core/clock.h"
#include "core/kv.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/statistics/base_chart_wrapper.h"
#include "ui/statistics/bill_stat_page.h"
#include "ui/statistics/bill_stat_page_state.h"
#include "ui/statistics/category_pie_chart_wrapper.h"
#include "ui/statistics/member_pie_chart_wrapper.h"
#include "ui/statistics/stat_chart_mode.h"
#include "ui/theme/theme_helper.h"

#include <QDate>
#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

constexpr qint64 kCardsFirstId = 48001;
constexpr int kCardsBills = 40;
constexpr qint64 kCardsFirstCategory = 48101;

/// Removes the case's bills and the stored chart mode when the window goes.
class StatCardsReset final : public QObject
{
public:
    explicit StatCardsReset(QObject* window) : QObject(window) {}
    // The chart mode is a stored setting, so without its removal the next case to open the
    // statistics page would start in this one's mode. The bill ids are counted out from the same
    // constants that saveMemberBills uses.
    ~StatCardsReset() override
    {
        QList<qint64> ids;
        for (qint64 id = kCardsFirstId; id < kCardsFirstId + kCardsBills; ++id)
            ids << id;
        (void)BillDao::deleteByIds(ids);
        (void)KV::removeSys(QString::fromLatin1(StatChartMode::kKey));
    }
};

// The bills and the page's period both use this year; if they differed, the charts would find no
// bills.
int lastYear()
{
    return Clock::instance().now().date().year() - 1;
}

/// A year of bills over seven categories, some small, so the
/// pie has crowded labels.
void saveMemberBills()
{
    const QStringList names{QStringLiteral("Food"),   QStringLiteral("Rent"),    QStringLiteral("Transport"),
                            QStringLiteral("Coffee"), QStringLiteral("Books"),   QStringLiteral("Salary"),
                            QStringLiteral("Bonus")};
    QList<std::shared_ptr<Category>> categories;
    for (int i = 0; i < names.size(); ++i) {
        // The last two names, Salary and Bonus, are income; the five before them are spending. The
        // same limit of 5 decides the type of the bills below.
        auto c = std::make_shared<Category>(names[i], i >= 5 ? 1 : 0);
        c->id = kCardsFirstCategory + i;
        c->level = 1;
        c->userid = AccountManager::instance().userId();
        c->bookId = Book::kDefaultBookId;
        (void)CategoryDao().insertOrReplace(*c);
        categories << c;
    }
    // One base amount for each spending category, in the order of the names. It has five values
    // for seven slots, so it may be read only when the slot is below 5, which the income test sees
    // to.
    const double spend[] = {1260.5, 4800, 320, 42.5, 18};
    QList<Bill> bills;
    for (int i = 0; i < kCardsBills; ++i) {
        Bill b;
        b.id = kCardsFirstId + i;
        const int month = i % 12 + 1;
        const int slot = i % 7;
        const auto& category = categories[slot];
        const bool income = slot >= 5;
        b.type = income ? Bill::kIncome : Bill::kSpend;
        // Spending takes a quarter of the base and adds the bill's number: bill 1 (Rent) is 1200 +
        // 1 = 1201, while bill 4 (Books) is 4.5 + 4 = 8.5. Income is 10400 for Salary and 10520
        // for Bonus.
        b.money = income ? 9800 + 120 * slot : spend[slot] / 4 + i;
        b.category = category;
        b.cateid = category->id;
        b.bookId = Book::kDefaultBookId;
        b.userid = AccountManager::instance().userId();
        b.status = Bill::kStatusSynced;
        // March holds most bills, so the daily chart has many days.
        const int m = i < 24 ? 3 : month;
        // Steps of 5 through 28 days do not repeat within 28 bills, so the first 24 land on 24
        // different days of March. The day stays between 1 and 28, which is valid in February too.
        b.time = QDateTime(QDate(lastYear(), m, 1 + (i * 5) % 28), QTime(12, 30)).toSecsSinceEpoch();
        bills << b;
    }
    (void)BillDao().saveAll(bills);
}

// The order counts: the reset settles whose bills are written, and the mode and bills must be
// stored before the page is pushed and reads them.
std::unique_ptr<QWidget> pageWith(int mode, const DateFilter& period)
{
    AccountManager::instance().resetForTest();
    (void)KV::saveSysInt(QString::fromLatin1(StatChartMode::kKey), mode);
    saveMemberBills();
    auto window = hostPage(new QWidget);
    hostNavigator(window.get())->push(BasePage::create<BillStatPage>(period));
    new StatCardsReset(window.get());
    return window;
}

std::unique_ptr<QWidget> monthBars(const ScreenshotContext&)
{
    // March, since 26 of the 40 bills fall in it: the first 24, then bills 26 and 38.
    return pageWith(StatChartMode::kBars, DateFilter::create(lastYear(), 3));
}

std::unique_ptr<QWidget> monthLines(const ScreenshotContext&)
{
    return pageWith(StatChartMode::kLines, DateFilter::create(lastYear(), 3));
}

std::unique_ptr<QWidget> yearLines(const ScreenshotContext&)
{
    return pageWith(StatChartMode::kLines, DateFilter::newYearFilter(lastYear()));
}

void waitLoaded(QWidget* window, const ScreenshotContext&)
{
    // On a timeout the macro records the failure and returns from this function only, so a caller
    // goes on running; scrolledToPies therefore checks the page for null again.
    QTRY_VERIFY_WITH_TIMEOUT(window->findChild<BillStatPage*>(), 5000);
    auto* page = window->findChild<BillStatPage*>();
    QTRY_VERIFY_WITH_TIMEOUT(page->state().dataCount() >= 1, 5000);
    QTest::qWait(80);
}

/// Scrolled to the category pie.
void scrolledToPies(QWidget* window, const ScreenshotContext& context)
{
    waitLoaded(window, context);
    auto* page = window->findChild<BillStatPage*>();
    auto* pie = page ? page->findChild<CategoryPieChartWrapper*>() : nullptr;
    if (!pie)
        return;
    auto* scroll = page->findChild<QScrollArea*>(QStringLiteral("stat_list"));
    // Lets the layout settle first, because the pie's y() is read right after.
    QTest::qWait(30);
    // y() counts from the top of the pie's parent, so it serves as a scroll position as long as
    // the pie sits directly in the scrolled column. The bar cuts a value beyond its range down to
    // the maximum.
    scroll->verticalScrollBar()->setValue(pie->y());
    QTest::qWait(30);
}

/// A scrolling column as the statistics page holds its cards: a card gets
/// the height its width asks for, never squeezed to fit the window.
std::unique_ptr<QWidget> cardsHost(const ScreenshotContext&)
{
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("stat_cards_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("stat_cards_body"));
    QPalette palette = body->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    body->setPalette(palette);
    // A child widget does not paint its palette's window colour by itself; without this the
    // theme's background set above would not be filled in.
    body->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 0, 12, 0);
    column->setSpacing(0);
    scroll->setWidget(body);
    return hostPage(scroll);
}

/// The pies are sized by the window, so they are made once it has its size.
void addCards(QWidget* window, const ScreenshotContext&)
{
    auto* body = window->findChild<QWidget*>(QStringLiteral("stat_cards_body"));
    // The cast holds because cardsHost gives the body a QVBoxLayout; another kind of layout there
    // would break it without a compile error.
    auto* column = static_cast<QVBoxLayout*>(body->layout());
    TimeRangeStatistics empty;
    // An empty list of categories, so the first card is drawn as a pie without slices.
    empty.spendCateStats = QList<CategoryStat>();
    column->addWidget(new CategoryPieChartWrapper(true, 0, empty, {}, body));
    TimeRangeStatistics members;
    // Chosen to strain the card: a long name holds about 99.6% of the total of 1239897.04, the
    // next member only about 0.4%, and the last one nothing.
    const QList<QPair<QString, double>> people{{QStringLiteral("Lin"), 5230.75},
                                               {QStringLiteral("Chen Xiaoming-Alexander"), 1234567.89},
                                               {QStringLiteral("Ann"), 86.4},
                                               {QStringLiteral("Bo"), 12},
                                               {QStringLiteral("Kim"), 0}};
    QList<MemberStat> list;
    for (const auto& [name, amount] : people) {
        MemberStat m;
        m.userid = name;
        m.userName = name;
        // The member with 0 stays in the list but gets no spending recorded, so the card has to
        // cope with an untouched figure.
        if (amount > 0)
            m.stat.addPureSpend(amount);
        members.stat.addPureSpend(amount);
        list << m;
    }
    members.memberStats = list;
    auto* memberCard = new MemberPieChartWrapper(members, {}, body);
    column->addWidget(memberCard);
    column->addStretch(1);
    // The new cards get their positions only when the layout runs, and y() is needed below.
    QTest::qWait(50);
    // The member card in view, with the end of the empty pie above it.
    auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("stat_cards_scroll"));
    // Leaves 120 pixels above the member card. With the card at 500 the bar goes to 380; at 90 the
    // result would be -30, so it is held at 0.
    scroll->verticalScrollBar()->setValue(std::max(0, memberCard->y() - 120));
    QTest::qWait(30);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("stat_cards_month_bars"), monthBars, waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_cards_month_lines"), monthLines, waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_cards_year_lines"), yearLines, waitLoaded});
// Uses the same page as the month bars and differs only in scrolling down to the pie.
ZV_SCREENSHOT_CASE({QStringLiteral("stat_cards_pies"), monthBars, scrolledToPies});
ZV_SCREENSHOT_CASE({QStringLiteral("stat_cards_empty_pie_member"), cardsHost, addCards});
