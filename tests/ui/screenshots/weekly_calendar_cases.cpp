/*
 * Covers the weekly card with three codes and its settings sheet, and the calendar with its guide,
 * without it and with the week start picker. Both builders reset the account, save the same week
 * of bills, store the setting their case needs, and only then create the widget to be shown. A
 * WeeklyCalendarReset on the window clears up after them, since the bills, the settings and the
 * HomeState singleton outlast the window. The wait functions hold the shot until the data or the
 * animation has settled, and the open functions build on them.
 */
#include "core/clock.h"
#include "core/kv.h"
#include "db/bill_dao.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/calendar/calendar_hub_page.h"
#include "ui/calendar/calendar_hub_state.h"
#include "ui/calendar/calendar_month_grid.h"
#include "ui/home/weekly/weekly_entry_helper.h"
#include "ui/home/weekly/weekly_entry_widget.h"
#include "ui/theme/theme_helper.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

constexpr qint64 kWeeklyFirstId = 44001;
constexpr int kWeeklyBills = 14;

/// Removes the case's bills and settings when the case's window goes.
class WeeklyCalendarReset final : public QObject
{
public:
    explicit WeeklyCalendarReset(QObject* window) : QObject(window) {}
    ~WeeklyCalendarReset() override
    {
        QList<qint64> ids;
        for (qint64 id = kWeeklyFirstId; id < kWeeklyFirstId + kWeeklyBills; ++id)
            ids << id;
        (void)BillDao::deleteByIds(ids);
        // One reset serves both builders, so it sets the card's code to 1 and removes the guide
        // flag even if its case stored only one of them.
        WeeklyEntryHelper::setWeeklyEntry(Book::kDefaultBookId, 1);
        KV::removeSys(QString::fromLatin1(CalendarHubState::kGuideKey));
        HomeState::instance().setWeeklyCodeSource({});
    }
};

/// Two bills a day over the last seven days, spending and some income.
void saveWeekBills()
{
    const QStringList remarks{QStringLiteral("Breakfast"), QStringLiteral("Salary"), QStringLiteral("Metro"),
                              QStringLiteral("Lunch"),     QStringLiteral("Coffee"), QStringLiteral("Refund")};
    const QDate today = Clock::instance().now().date();
    QList<Bill> bills;
    for (int i = 0; i < kWeeklyBills; ++i) {
        Bill b;
        b.id = kWeeklyFirstId + i;
        const bool income = i % 5 == 1;
        b.type = income ? Bill::kIncome : Bill::kSpend;
        // Income falls on bills 1, 6 and 11: 365, 590 and 815. Spending cycles between 18.5 and
        // 133.5, and bill 4 gets 1480 on top, 1590.5 in all, which gives the day before yesterday
        // a clear peak.
        b.money = income ? 320 + 45 * i : 18.5 + 23 * (i % 6) + (i == 4 ? 1480 : 0);
        b.bookId = Book::kDefaultBookId;
        b.userid = AccountManager::instance().userId();
        b.status = Bill::kStatusSynced;
        // i / 2 counts the days back, 0 to 6, with bills at 9:20 and 12:20. They can reach into
        // last month: on the 3rd only bills 0 to 5 are in the current one.
        b.time = QDateTime(today.addDays(-(i / 2)), QTime(9 + (i % 2) * 3, 20)).toSecsSinceEpoch();
        b.remark = remarks[i % remarks.size()];
        bills << b;
    }
    (void)BillDao().saveAll(bills);
}

std::unique_ptr<QWidget> weeklyCard(int code)
{
    AccountManager::instance().resetForTest();
    saveWeekBills();
    WeeklyEntryHelper::setWeeklyEntry(Book::kDefaultBookId, code);
    WeeklyEntryHelper::installCodeSource();
    HomeState::instance().resetHomeMonth(DateFilter::newMonthFilter());
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 0, 12, 0);
    column->addWidget(new WeeklyEntryWidget(page));
    column->addStretch(1);
    auto window = hostPage(page);
    new WeeklyCalendarReset(window.get());
    return window;
}

void waitForCard(QWidget* window, const ScreenshotContext&)
{
    auto* card = window->findChild<WeeklyEntryWidget*>();
    // The builder has already created the card, so one lookup is enough; a null card fails the
    // check instead of crashing.
    QTRY_VERIFY(card && card->phase() == WeeklyEntryWidget::Phase::Loaded);
}

void openCardSettings(QWidget* window, const ScreenshotContext& context)
{
    waitForCard(window, context);
    window->findChild<WeeklyEntryWidget*>()->openSettings();
}

std::unique_ptr<QWidget> weeklySpend(const ScreenshotContext&)
{
    return weeklyCard(2);
}
std::unique_ptr<QWidget> weeklyIncome(const ScreenshotContext&)
{
    return weeklyCard(12);
}
std::unique_ptr<QWidget> weeklyBalance(const ScreenshotContext&)
{
    return weeklyCard(23);
}

std::unique_ptr<QWidget> calendarHub(bool guideSeen)
{
    AccountManager::instance().resetForTest();
    saveWeekBills();
    // Stored for both values, so that a flag left from elsewhere can't decide whether the guide
    // shows.
    KV::saveSysBool(QString::fromLatin1(CalendarHubState::kGuideKey), guideSeen);
    auto window = hostPage(BasePage::create<CalendarHubPage>(0, 0));
    new WeeklyCalendarReset(window.get());
    return window;
}

std::unique_ptr<QWidget> calendarWithGuide(const ScreenshotContext&)
{
    return calendarHub(false);
}
std::unique_ptr<QWidget> calendarWithoutGuide(const ScreenshotContext&)
{
    return calendarHub(true);
}

void waitForCalendar(QWidget* window, const ScreenshotContext&)
{
    QTRY_VERIFY(window->findChild<CalendarMonthGrid*>());
    auto* grid = window->findChild<CalendarMonthGrid*>();
    // A grab during the animation could catch the grid between two positions.
    QTRY_VERIFY(!grid->isAnimating());
    // The rows of the selected day are laid out after the load.
    QTest::qWait(50);
}

void openWeekStart(QWidget* window, const ScreenshotContext& context)
{
    waitForCalendar(window, context);
    window->findChild<CalendarHubPage*>()->showWeekStartPicker();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("weekly_card_spend"), weeklySpend, waitForCard});
ZV_SCREENSHOT_CASE({QStringLiteral("weekly_card_income"), weeklyIncome, waitForCard});
ZV_SCREENSHOT_CASE({QStringLiteral("weekly_card_balance"), weeklyBalance, waitForCard});
ZV_SCREENSHOT_CASE({QStringLiteral("weekly_card_sheet"), weeklyBalance, openCardSettings});
ZV_SCREENSHOT_CASE({QStringLiteral("calendar_hub_guide"), calendarWithGuide, waitForCalendar});
ZV_SCREENSHOT_CASE({QStringLiteral("calendar_hub"), calendarWithoutGuide, waitForCalendar});
// Built with the guide marked as seen, so that it doesn't lie over the picker.
ZV_SCREENSHOT_CASE({QStringLiteral("calendar_hub_week_start"), calendarWithoutGuide, openWeekStart});
