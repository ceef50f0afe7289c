/*
 * Draws the yearly share card in its page, its error, the December banner that leads to it, and
 * the card at its two sizes side by side. The figures are made in memory by shareShotParams and
 * handed straight to the pages and widgets, so no database is filled. The page cases push the card
 * page in buildSharePage and then wait in waitCard until the card is visible before they change
 * its state. Builds that sign a user in also hang a ShareShotSignOut on the window, which resets
 * the shared account afterwards.
 */
#include "core/clock.h"
#include "model/category.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/fake_clock.h"
#include "ui/kit/base_page.h"
#include "ui/namedpages/unavailable_page.h"
#include "ui/share/share_card_page.h"
#include "ui/share/share_card_page_state.h"
#include "ui/share/year_card_config.h"
#include "ui/share/year_card_theme.h"
#include "ui/share/year_card_widget.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/statistics/stat_top_items_widget.h"

#include <QDate>
#include <QDateTime>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kShareShotUser = QStringLiteral("880179");

/// Signs the case's user out again when its window goes.
class ShareShotSignOut final : public QObject
{
public:
    explicit ShareShotSignOut(QObject* window) : QObject(window) {}
    ~ShareShotSignOut() override { AccountManager::instance().resetForTest(); }
};

// Resets before signing in, so it can be called whatever the account state is; buildSizes relies
// on that, as it does no reset itself.
void signInShareUser()
{
    AccountManager::instance().resetForTest();
    User user(kShareShotUser);
    user.name = QStringLiteral("Lin Chen");
    user.time = QDateTime(QDate(2021, 3, 8), QTime(9, 0)).toSecsSinceEpoch();
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
}

std::shared_ptr<const Category> shotCategory(qint64 id, const QString& name)
{
    auto c = std::make_shared<Category>(name, 0);
    c->id = id;
    c->bookId = 1;
    return c;
}

/// A busy year: 60 bills over 40 days, seven spending categories.
ShareCardParams shareShotParams(int year)
{
    // The totals are set by hand and are not the sums of the bills below; a change to the bills
    // leaves them as they are.
    ShareCardParams params;
    params.year = year;
    params.bookIds = {1};
    params.statistics.stat.pureIncome = 86400.5;
    params.statistics.stat.pureSpend = 52318.75;
    QList<CategoryStat> categories;
    const QStringList names{QStringLiteral("Rent"),      QStringLiteral("Food"),
                            QStringLiteral("Transport"), QStringLiteral("Travel"),
                            QStringLiteral("Coffee"),    QStringLiteral("Books"),
                            QStringLiteral("Stationery")};
    for (int i = 0; i < names.size(); ++i)
        categories << CategoryStat(shotCategory(179000 + i, names.at(i)));
    params.statistics.spendCateStats = categories;
    QList<Bill> bills;
    for (int i = 0; i < 60; ++i) {
        Bill b;
        b.id = 1790000 + i;
        // Bills 0, 7, 14 and so on to 56 are income: 9 of the 60, leaving 51 as spending.
        b.type = i % 7 == 0 ? Bill::kIncome : Bill::kSpend;
        // Two spending bills are set apart as extremes: 12800 for bill 3 and 3.5 for bill 11. The
        // others follow 40 + 13i, so spending otherwise runs from 53 (bill 1) to 807 (bill 59).
        b.money = i == 3 ? 12800 : (i == 11 ? 3.5 : 40.0 + i * 13);
        // The month repeats every 12 bills and the day every 9, so the date repeats after 36: bill
        // 36 falls on 1 January like bill 0. Days go no higher than 25, which is valid in each
        // month.
        b.time = QDateTime(QDate(year, 1 + i % 12, 1 + (i * 3) % 27), QTime(12, 0)).toSecsSinceEpoch();
        bills << b;
    }
    params.statistics.bills = bills;
    return params;
}

// Last year by the application's clock, so the year on the card moves on with the current date.
int cardYear()
{
    return Clock::instance().now().date().year() - 1;
}

// Null means that there is no card page or that its card did not become visible before the wait
// ran out; callers check it before they use the page.
ShareCardPage* waitCard(QWidget* window)
{
    auto* page = window->findChild<ShareCardPage*>();
    if (!page || !QTest::qWaitFor([page] { return page->card() && page->card()->isVisible(); }))
        return nullptr;
    return page;
}

std::unique_ptr<QWidget> buildSharePage(bool signedIn)
{
    // Done for the signed-out case too, as a user left over from before would keep the error from
    // showing.
    AccountManager::instance().resetForTest();
    if (signedIn)
        signInShareUser();
    // A plain page lies at the bottom of the stack, so the card page is pushed on top of another
    // one.
    auto window = hostPage(BasePage::create<UnavailablePage>(QStringLiteral("Statistics")));
    hostNavigator(window.get())->push(BasePage::create<ShareCardPage>(shareShotParams(cardYear())));
    new ShareShotSignOut(window.get());
    return window;
}

std::unique_ptr<QWidget> buildSignedIn(const ScreenshotContext&)
{
    return buildSharePage(true);
}

std::unique_ptr<QWidget> buildSignedOut(const ScreenshotContext&)
{
    return buildSharePage(false);
}

void showCard(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(waitCard(window));
}

void showRedTheme(QWidget* window, const ScreenshotContext&)
{
    ShareCardPage* page = waitCard(window);
    QVERIFY(page);
    // Four steps lead from the first style to the red one. The comparison makes the case fail if
    // the order of the themes changes, instead of quietly drawing another colour.
    for (int i = 0; i < 4; ++i)
        page->state().toggleStyle();
    QCOMPARE(page->card()->theme().name, QStringLiteral("red"));
}

void showTotalsHidden(QWidget* window, const ScreenshotContext&)
{
    ShareCardPage* page = waitCard(window);
    QVERIFY(page);
    // Moves one style on as well, so this picture differs from the plain card in its theme and not
    // only in its totals.
    page->state().toggleData();
    page->state().toggleStyle();
}

void showError(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(QTest::qWaitFor(
        [window] { return window->findChild<QWidget*>(QStringLiteral("share_card_error_close")); }));
}

/// The statistics summary of a year in the last days of December, when the
/// banner offers the year's report.
std::unique_ptr<QWidget> buildBanner(const ScreenshotContext&)
{
    auto window = std::make_unique<QWidget>();
    // The banner shows from 25 December; the run's own clock is put back with the window.
    auto* clock = new FakeClock(QDateTime(QDate(2026, 12, 28), QTime(10, 0)).toMSecsSinceEpoch());
    // The clock is no QObject child, so the window's destroyed signal deletes it. It is made
    // before the widgets below so that they are built with the date 28 December.
    QObject::connect(window.get(), &QObject::destroyed, [clock] { delete clock; });
    auto* selection = new StatPageState(window.get());
    DateFilter year;
    year.year = 2026;
    selection->setDateFilter(year);
    auto* column = new QVBoxLayout(window.get());
    auto* grid = new StatTopItemsWidget(*selection, shareShotParams(2026).statistics, window.get());
    column->addWidget(grid);
    column->addStretch(1);
    return window;
}

/// The card at the small sizes (a 375 wide window) beside the large ones (376).
std::unique_ptr<QWidget> buildSizes(const ScreenshotContext&)
{
    // The user must be signed in before the loop, which takes the account's user with value() and
    // needs one to be there.
    signInShareUser();
    auto window = std::make_unique<QWidget>();
    new ShareShotSignOut(window.get());
    auto* scroll = new QScrollArea(window.get());
    scroll->setWidgetResizable(true);
    auto* content = new QWidget();
    auto* row = new QHBoxLayout(content);
    for (bool small : {true, false}) {
        const YearCardConfig config = YearCardConfig::fromTimeRangeStat(
            2025, shareShotParams(2025).statistics, AccountManager::instance().user().value());
        auto* card = new YearCardWidget(config, YearCardTheme::getTheme(small ? 1 : 3), small, content);
        // Takes off a margin of 16 on both sides: 375 gives a card of 343 and 376 one of 344, a
        // single pixel apart but on different sides of the size switch.
        card->setFixedWidth((small ? 375 : 376) - 2 * 16);
        row->addWidget(card, 0, Qt::AlignTop);
    }
    row->addStretch(1);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    return window;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("share_card_page"), buildSignedIn, showCard});
ZV_SCREENSHOT_CASE({QStringLiteral("share_card_page_red"), buildSignedIn, showRedTheme});
ZV_SCREENSHOT_CASE({QStringLiteral("share_card_totals_hidden"), buildSignedIn, showTotalsHidden});
ZV_SCREENSHOT_CASE({QStringLiteral("share_card_error"), buildSignedOut, showError});
ZV_SCREENSHOT_CASE({QStringLiteral("share_card_banner"), buildBanner});
// No step after showing is needed. The two cards take 687 pixels before spacing, so only the
// widths with room for both are listed.
ZV_SCREENSHOT_CASE({QStringLiteral("share_card_sizes"), buildSizes, {}, {1280, 820}});
