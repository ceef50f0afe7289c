/*
 * Draws the home frames for phone, tablet and desktop, and the header card by itself. Each build
 * step puts the account, the asset switch and the named page builder in place first, then creates
 * the frame, because all three are shared state outside the window. Phone and tablet frames get a
 * small sample list through NamedPages instead of the real bill list. Every window passes through
 * withReset(), which undoes that shared state when the window is destroyed. No case has a second
 * step.
 */
#include "core/clock.h"
#include "model/billlist/home_page_data_list.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/bill_builder.h"
#include "ui/home/frames/bao_xiao_entry_widget.h"
#include "ui/home/frames/home_frame_parts.h"
#include "ui/home/frames/home_page_for_mobile.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/home/frames/home_page_for_tablet.h"
#include "ui/home/frames/main_header_widget.h"
#include "ui/namedpages/named_pages.h"

#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// Signs out and hides assets again when the case's window goes.
class ResetWithWindow final : public QObject
{
public:
    explicit ResetWithWindow(QObject* window) : QObject(window) {}
    ~ResetWithWindow() override
    {
        HomeState::instance().setAssetSwitch(false);
        AccountManager::instance().resetForTest();
        // The empty builder takes the sample list out of the registry again. This runs for every
        // case, also for those that never registered one.
        NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile), {});
    }
};

/// A month of the home with an income and a spending.
std::shared_ptr<HomePageDataList> sampleMonth()
{
    // A fixed month, independent of Clock, so the header has the same figures on any day: 8200 in
    // and 1234.5 out, which leaves 6965.5.
    const DateFilter filter = DateFilter::create(2026, 3);
    auto list = std::make_shared<HomePageDataList>(filter);
    list->refresh({makeBill(1, Bill::kIncome, 8200, localTime(2026, 3, 2)),
                   makeBill(2, Bill::kSpend, 1234.5, localTime(2026, 3, 3))},
                  filter);
    return list;
}

/// The top of the phone month list: its header card and reimbursement row.
QWidget* monthListTop()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 0, 8, 0);
    column->addWidget(new MainHeaderWidget(sampleMonth()));
    column->addWidget(new BaoXiaoEntryWidget(300, 120));
    column->addStretch(1);
    return page;
}

void signIn()
{
    User user(QStringLiteral("880001"));
    user.name = QStringLiteral("Lin Chen");
    // Counted back 120 days of 86400 seconds from Clock, so the distance from now is the same on
    // every run.
    user.time = Clock::instance().nowSec() - 120 * 86400;
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
}

// The window owns the guard as its parent, and ownership of the window passes through to the
// caller.
std::unique_ptr<QWidget> withReset(std::unique_ptr<QWidget> window)
{
    new ResetWithWindow(window.get());
    return window;
}

// The switch and the builder are set before the frame is constructed, so it can read them from its
// constructor on. The builder makes a new widget on each call and ignores its parameters.
std::unique_ptr<QWidget> phone(bool assets)
{
    signIn();
    HomeState::instance().setAssetSwitch(assets);
    NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile),
                           [](const QVariantMap&) { return monthListTop(); });
    return withReset(hostPage(new HomePageForMobile));
}

std::unique_ptr<QWidget> phoneWithTabs(const ScreenshotContext&)
{
    return phone(true);
}

std::unique_ptr<QWidget> phoneWithoutTabs(const ScreenshotContext&)
{
    return phone(false);
}

// Does not set the asset switch itself; the guard of an earlier case has put it back to off.
std::unique_ptr<QWidget> tablet(const ScreenshotContext&)
{
    signIn();
    NamedPages::setBuilder(QString(PageNames::kMainBillListForMobile),
                           [](const QVariantMap&) { return monthListTop(); });
    return withReset(hostPage(new HomePageForTablet));
}

std::unique_ptr<QWidget> desktopSignedIn(const ScreenshotContext&)
{
    signIn();
    return withReset(hostPage(new HomePageForPC));
}

std::unique_ptr<QWidget> desktopSignedOut(const ScreenshotContext&)
{
    // Resets explicitly, so the picture does not depend on which case ran before.
    AccountManager::instance().resetForTest();
    return withReset(hostPage(new HomePageForPC));
}

std::unique_ptr<QWidget> headerCard(const ScreenshotContext&)
{
    signIn();
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 0, 8, 0);
    column->addWidget(new MainHeaderWidget(sampleMonth(), QStringLiteral("--")));
    column->addWidget(new BaoXiaoEntryWidget(300, 120));
    // A second row with 0 as its last argument, to show that state right under the ordinary one.
    column->addWidget(new BaoXiaoEntryWidget(300, 0));
    column->addStretch(1);
    return withReset(hostPage(page));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("home_frame_phone_tabs"), phoneWithTabs, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("home_frame_phone"), phoneWithoutTabs, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("home_frame_tablet"), tablet, {}});
// The desktop frame shows from 1100 on; narrower windows get the others.
ZV_SCREENSHOT_CASE({QStringLiteral("home_frame_desktop"), desktopSignedIn, {}, {1280}});
// Drawn at 1280 only, like the signed-in desktop case, because the frame needs at least 1100.
ZV_SCREENSHOT_CASE({QStringLiteral("home_frame_desktop_signed_out"), desktopSignedOut, {}, {1280}});
ZV_SCREENSHOT_CASE({QStringLiteral("home_header_card"), headerCard, {}});
