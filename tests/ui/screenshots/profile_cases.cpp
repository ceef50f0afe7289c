/*
 * Builds pictures of the profile, account deletion, device list and cross-platform pages for
 * accounts of different kinds. signedInPage is the common path: it fixes the image host setting,
 * signs in a user with the given platform, phone and email, hosts the page and ties the sign-out
 * to the window. Where a page shows data that would otherwise have to be loaded, a second function
 * puts a drawn avatar or made-up login records straight into it. The account is shared state, so
 * it has to be set before a page is created.
 */
#include "core/clock.h"
#include "core/configs.h"
#include "core/image_host_config.h"
#include "net/account_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/account/account_text_field.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/base_page.h"
#include "ui/kit/page_navigator.h"
#include "ui/profile/account_info_page.h"
#include "ui/profile/account_info_state.h"
#include "ui/profile/cross_platform_page.h"
#include "ui/profile/cross_platform_widget.h"
#include "ui/profile/delete_account_by_auth.h"
#include "ui/profile/delete_account_by_pwd.h"
#include "ui/profile/delete_accoutn_step1.h"
#include "ui/profile/login_record_manage_page.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// Signs the case's user out again when its window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    // Runs when the window deletes its children, so the account lasts as long as the page that
    // shows it.
    ~SignOutWithWindow() override { AccountManager::instance().resetForTest(); }
};

// An empty phone or email is left unset, not stored as an empty string, so a page sees an account
// that lacks it.
void signIn(int platform, const QString& phone, const QString& email)
{
    User user(QStringLiteral("880091"));
    user.name = QStringLiteral("Lin Chen");
    // 400 days before now, in seconds. It is relative to the clock, so the account's age stays the
    // same whenever the picture is taken.
    user.time = Clock::instance().nowSec() - 400 * 86400;
    user.platform = platform;
    if (!phone.isEmpty())
        user.phone = phone;
    if (!email.isEmpty())
        user.email = email;
    // Clears any earlier account first, so nothing of it mixes with this user.
    AccountManager::instance().resetForTest();
    AccountManager::instance().onPreLogin(user, QStringLiteral("token"));
}

// The page type is a template argument and not a finished widget, because the page has to be
// created after the two settings below.
template <class Page>
std::unique_ptr<QWidget> signedInPage(int platform, const QString& phone, const QString& email)
{
    ImageHostConfig::setMaybeOverseasForTests(false);
    signIn(platform, phone, email);
    auto window = hostPage(BasePage::create<Page>());
    // The window owns the guard and deletes it, which signs the user out.
    new SignOutWithWindow(window.get());
    return window;
}

// Draws a simple portrait in code, so the picture needs no image file or download.
QPixmap avatarPicture()
{
    QPixmap pixmap(160, 160);
    // A new QPixmap has undefined content, so it is filled before anything is drawn.
    pixmap.fill(QColor(120, 190, 255));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 70, 90));
    // The head: radii 36 and 40 around (80, 70), so it reaches from y = 30 to y = 110.
    p.drawEllipse(QPointF(80, 70), 36, 40);
    p.setBrush(QColor(240, 140, 90));
    // The shoulders: the centre lies below the 160 pixel edge, so just the top of the ellipse
    // shows, from y = 115 down.
    p.drawEllipse(QPointF(80, 170), 70, 55);
    return pixmap;
}

// Marks the profile as ready and sets the avatar by hand. It does nothing in a window without an
// AccountInfoPage.
void profileReady(QWidget* window, const ScreenshotContext&)
{
    if (auto* page = window->findChild<AccountInfoPage*>()) {
        page->state()->setReady();
        page->avatar()->circle()->setPixmap(avatarPicture());
    }
}

QList<LoginRecord> records()
{
    const qint64 now = Clock::instance().nowSec();
    QList<LoginRecord> list;
    const QList<std::tuple<qint64, QString, QString>> rows{
        {1, Configs::getDeviceID(), QStringLiteral("Windows")},
        {2, QStringLiteral("dev-phone"), QStringLiteral("Xiaomi 14 Pro")},
        {3, QStringLiteral("dev-pad"), QStringLiteral("iPad Air (5th generation)")},
    };
    for (const auto& [id, device, name] : rows) {
        LoginRecord r;
        r.id = id;
        // Each record is nine days older than the one before: ids 1, 2 and 3 give 9, 18 and 27
        // days ago.
        r.time = now - id * 86400 * 9;
        r.deviceid = device;
        r.name = name;
        list.append(r);
    }
    return list;
}

void showRecords(QWidget* window, const ScreenshotContext&)
{
    // Works for the page hosted directly and for the one opened as a dialog, since both are found
    // as children of the window. Without such a page the loop does nothing.
    for (auto* page : window->findChildren<LoginRecordManagePage*>())
        page->showRecords(records());
}

std::unique_ptr<QWidget> deviceListDialog(const ScreenshotContext&)
{
    auto window =
        signedInPage<AccountInfoPage>(User::kPlatformPhone, QStringLiteral("13800000000"), QString());
    return window;
}

void openDeviceDialog(QWidget* window, const ScreenshotContext& context)
{
    // The order matters: the profile behind is made ready first, then the device list is opened,
    // and the records go in last because their page exists only after start().
    profileReady(window, context);
    LoginRecordManagePage::start(hostTop(window));
    showRecords(window, context);
}

std::unique_ptr<QWidget> passwordPage(const ScreenshotContext&)
{
    auto window =
        signedInPage<DeleteAccountByPwd>(User::kPlatformEmail, QString(), QStringLiteral("lin@example.com"));
    // signedInPage has just hosted this page, so the lookup finds it. The password is typed while
    // building, so the case needs no second function.
    auto* page = window->findChild<DeleteAccountByPwd*>();
    page->passwordField()->edit()->setText(QStringLiteral("secret1"));
    return window;
}

std::unique_ptr<QWidget> settingsCard(const ScreenshotContext&)
{
    // The holder gives the card a margin, and the stretch below it takes the spare height so the
    // card is not pulled tall.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(12, 12, 12, 12);
    column->addWidget(new CrossPlatformWidget(false, holder));
    column->addStretch();
    return hostPage(holder);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("profile_phone"),
                    [](const ScreenshotContext&) {
                        return signedInPage<AccountInfoPage>(User::kPlatformPhone,
                                                             QStringLiteral("13800000000"), QString());
                    },
                    profileReady});
// This user has both a phone and an email, while the phone and Weibo cases leave the email unset.
ZV_SCREENSHOT_CASE({QStringLiteral("profile_email"),
                    [](const ScreenshotContext&) {
                        return signedInPage<AccountInfoPage>(User::kPlatformEmail,
                                                             QStringLiteral("13800000000"),
                                                             QStringLiteral("lin.chen@example.com"));
                    },
                    profileReady});
ZV_SCREENSHOT_CASE({QStringLiteral("profile_weibo"),
                    [](const ScreenshotContext&) {
                        return signedInPage<AccountInfoPage>(User::kPlatformWeibo,
                                                             QStringLiteral("13800000000"), QString());
                    },
                    profileReady});
ZV_SCREENSHOT_CASE({QStringLiteral("delete_account_risk"), [](const ScreenshotContext&) {
                        return signedInPage<DeleteAccoutnStep1>(User::kPlatformPhone,
                                                                QStringLiteral("13800000000"), QString());
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("delete_account_password"), passwordPage});
// Neither phone nor email is set here, so the account has its platform login alone.
ZV_SCREENSHOT_CASE({QStringLiteral("delete_account_auth"), [](const ScreenshotContext&) {
                        return signedInPage<DeleteAccountByAuth>(User::kPlatformWeibo, QString(), QString());
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("device_list_page"),
                    [](const ScreenshotContext&) {
                        return signedInPage<LoginRecordManagePage>(User::kPlatformPhone,
                                                                   QStringLiteral("138"), QString());
                    },
                    showRecords});
// The profile page is the background; openDeviceDialog puts the device list over it.
ZV_SCREENSHOT_CASE({QStringLiteral("device_list_dialog"), deviceListDialog, openDeviceDialog, {1280, 820}});
ZV_SCREENSHOT_CASE({QStringLiteral("cross_platform_signed_in"), [](const ScreenshotContext&) {
                        return signedInPage<CrossPlatformPage>(User::kPlatformPhone, QStringLiteral("138"),
                                                               QString());
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("cross_platform_signed_out"), [](const ScreenshotContext&) {
                        // Clears the account instead of signing in, so this window needs no
                        // SignOutWithWindow.
                        AccountManager::instance().resetForTest();
                        return hostPage(BasePage::create<CrossPlatformPage>());
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("cross_platform_card"), settingsCard});
