/*
 * Draws the home page signed out, signed in and signed in without a token, and the phone frame
 * with its drawer open. The account and, where it matters, the navigation key are shared state and
 * are set before the page is created. Cases that sign in attach a guard to the window that resets
 * the account later; signed-out cases reset at the start and need none.
 */
#include "core/clock.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/home/home_frame_placeholder.h"
#include "ui/home/home_page.h"
#include "ui/kit/base_page.h"

using namespace zv;
using namespace zv::test;

namespace {

/// Signs out again when the case's window goes, so later cases start signed out.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    ~SignOutWithWindow() override { AccountManager::instance().resetForTest(); }
};

// An empty token gives a user who is known but has no token, which homeTokenRefresh() relies on.
void signIn(const QString& token)
{
    User user(QStringLiteral("880001"));
    user.name = QStringLiteral("Lin Chen");
    user.time = Clock::instance().nowSec() - 120 * 86400;
    AccountManager::instance().onPreLogin(user, token);
}

std::unique_ptr<QWidget> homeSignedOut(const ScreenshotContext&)
{
    AccountManager::instance().resetForTest();
    // Set explicitly because HomeState outlives the window and could still hold another key.
    HomeState::instance().setNavKey(QStringLiteral("bills"));
    return hostPage(BasePage::create<HomePage>());
}

std::unique_ptr<QWidget> homeSignedIn(const ScreenshotContext&)
{
    signIn(QStringLiteral("token"));
    HomeState::instance().setNavKey(QStringLiteral("bills"));
    auto window = hostPage(BasePage::create<HomePage>());
    new SignOutWithWindow(window.get());
    return window;
}

std::unique_ptr<QWidget> homeTokenRefresh(const ScreenshotContext&)
{
    signIn(QString());
    auto window = hostPage(BasePage::create<HomePage>());
    new SignOutWithWindow(window.get());
    return window;
}

std::unique_ptr<QWidget> phoneFrame(const ScreenshotContext&)
{
    AccountManager::instance().resetForTest();
    return hostPage(new HomeFramePlaceholder(HomeFramePlaceholder::Frame::Phone));
}

std::unique_ptr<QWidget> phoneFrameSignedIn(const ScreenshotContext&)
{
    signIn(QStringLiteral("token"));
    auto window = hostPage(new HomeFramePlaceholder(HomeFramePlaceholder::Frame::Phone));
    new SignOutWithWindow(window.get());
    return window;
}

void openDrawer(QWidget* window, const ScreenshotContext&)
{
    // Without a frame in the window nothing happens, and the picture is taken with no drawer
    // opened.
    if (auto* frame = window->findChild<HomeFramePlaceholder*>())
        frame->openDrawer();
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("home_signed_out"), homeSignedOut, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("home_signed_in"), homeSignedIn, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("home_token_refresh"), homeTokenRefresh, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("home_drawer_signed_out"), phoneFrame, openDrawer});
ZV_SCREENSHOT_CASE({QStringLiteral("home_drawer_signed_in"), phoneFrameSignedIn, openDrawer});
