/*
 * Draws the settings page signed in and signed out, scrolled to its end, with a dialog open, and
 * with a pane chosen in a 1280 wide window. The build functions come down to settingsPage, which
 * clears the account state, signs a fixed user in if asked, and then hosts the page. The steps run
 * after showing go through waitLoaded first, since the list and the version text may come later
 * than the page. The account is shared by the whole process, so a child object of the window
 * clears it when the window goes.
 */
#include "core/user_api_configs.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/base_page.h"
#include "ui/settings/settings_page.h"
#include "ui/settings/settings_page_content.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kShotSettingsUser = QStringLiteral("u880099");

/// Signs the settings user out again when a case's window goes.
class SettingsSignOut final : public QObject
{
public:
    // The window becomes the QObject parent: it owns this object and deletes it, which runs the
    // destructor below.
    explicit SettingsSignOut(QObject* window) : QObject(window) {}
    ~SettingsSignOut() override
    {
        AccountManager::instance().resetForTest();
        UserApiConfigs::onLogout();
    }
};

std::unique_ptr<QWidget> settingsPage(bool signedIn)
{
    // The account outlives a case, so whatever an earlier one left is cleared first; the sign-in
    // has to come after this.
    AccountManager::instance().resetForTest();
    AccountManager::installHooks();
    UserApiConfigs::onLogout();
    if (signedIn) {
        User user(kShotSettingsUser);
        user.name = QStringLiteral("Lin Chen");
        user.time = 1600000000;
        AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
    }
    auto window = hostPage(BasePage::create<SettingsPage>());
    new SettingsSignOut(window.get());
    return window;
}

std::unique_ptr<QWidget> signedIn(const ScreenshotContext&)
{
    return settingsPage(true);
}

std::unique_ptr<QWidget> signedOut(const ScreenshotContext&)
{
    return settingsPage(false);
}

// Gives null when the window holds no settings page. A version text that does not come within 3
// seconds fails nothing: the content is handed back all the same.
SettingsPageContent* waitLoaded(QWidget* window)
{
    auto* page = window->findChild<SettingsPage*>();
    if (!page)
        return nullptr;
    QTest::qWaitFor([page] { return page->content() && page->content()->listView(); }, 3000);
    QTest::qWaitFor([page] { return page->content()->versionText().has_value(); }, 3000);
    QTest::qWait(20);
    return page->content();
}

void loaded(QWidget* window, const ScreenshotContext&)
{
    waitLoaded(window);
}

void scrolledToEnd(QWidget* window, const ScreenshotContext&)
{
    if (SettingsPageContent* content = waitLoaded(window)) {
        QScrollBar* bar = content->scrollArea()->verticalScrollBar();
        // The range settles once the rebuilt list is laid out.
        for (int i = 0; i < 3; ++i) {
            // maximum() is read anew in each round: if it is 400 at first and 650 after the next
            // layout, the bar goes to 400 and then to 650. A single setValue could stop short of
            // the end.
            QTest::qWait(30);
            bar->setValue(bar->maximum());
        }
    }
    QTest::qWait(20);
}

// The id is captured by value because the returned step is stored in the registry and runs long
// after the argument is gone.
std::function<void(QWidget*, const ScreenshotContext&)> withPane(const QString& id)
{
    return [id](QWidget* window, const ScreenshotContext&) {
        waitLoaded(window);
        if (auto* page = window->findChild<SettingsPage*>())
            page->setPaneId(id);
        QTest::qWait(300);
    };
}

// Takes the content's opening method as a member pointer, so one helper serves the three dialogs.
// That method has to return while its dialog is still open, because the picture is taken only
// after this step ends.
std::function<void(QWidget*, const ScreenshotContext&)> withDialog(void (SettingsPageContent::*open)())
{
    return [open](QWidget* window, const ScreenshotContext&) {
        if (SettingsPageContent* content = waitLoaded(window))
            (content->*open)();
        QTest::qWait(50);
    };
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("settings_signed_in"), signedIn, loaded});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_signed_out"), signedOut, loaded});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_signed_in_end"), signedIn, scrolledToEnd});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_theme_dialog"), signedIn,
                    withDialog(&SettingsPageContent::showThemeOption)});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_language_dialog"), signedIn,
                    withDialog(&SettingsPageContent::gotoLanguageSettings)});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_color_dialog"), signedIn,
                    withDialog(&SettingsPageContent::switchMoneyColor)});
// The fourth field lists the widths: {1280} here and below keeps the pane cases out of the
// narrower windows.
ZV_SCREENSHOT_CASE(
    {QStringLiteral("settings_desktop_import"), signedIn, withPane(QStringLiteral("import")), {1280}});
ZV_SCREENSHOT_CASE(
    {QStringLiteral("settings_desktop_export"), signedIn, withPane(QStringLiteral("export")), {1280}});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_desktop_clear_book"),
                    signedIn,
                    withPane(QStringLiteral("clear_book")),
                    {1280}});
ZV_SCREENSHOT_CASE(
    {QStringLiteral("settings_desktop_category"), signedIn, withPane(QStringLiteral("category")), {1280}});
ZV_SCREENSHOT_CASE(
    {QStringLiteral("settings_desktop_currency"), signedIn, withPane(QStringLiteral("currency")), {1280}});
ZV_SCREENSHOT_CASE(
    {QStringLiteral("settings_desktop_lab"), signedIn, withPane(QStringLiteral("lab")), {1280}});
ZV_SCREENSHOT_CASE(
    {QStringLiteral("settings_desktop_feedback"), signedIn, withPane(QStringLiteral("feedback")), {1280}});
ZV_SCREENSHOT_CASE({QStringLiteral("settings_desktop_cross_platform"),
                    signedIn,
                    withPane(QStringLiteral("cross_platform")),
                    {1280}});
