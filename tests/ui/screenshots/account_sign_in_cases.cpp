/*
 * Registers the pictures of the sign-in pages, the image cropper and the avatar control. Each case
 * names a builder that returns a hosted window and, where needed, a second function that works on
 * that window. Most pages go through page(), which fixes the region before construction, while the
 * avatar control gets a holder of its own. The pictures shown are drawn here in code, so what they
 * look like does not hang on a download.
 */
#include "core/image_host_config.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/test_environment.h"
#include "ui/account/account_text_field.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/account/login_page.h"
#include "ui/account/register_info_page.h"
#include "ui/account/register_verify_page.h"
#include "ui/account/set_pwd_page.h"
#include "ui/imagecrop/image_crop_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/zv_app_bar.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

/// A landscape picture to crop: a gradient sky over a hill, written once per run.
QString landscapeFile()
{
    // The lambda runs on the first call only, so both crop cases open the same file.
    static const QString path = [] {
        const QString file = TestEnvironment::newFolder(QStringLiteral("screenshot-crop")) + QStringLiteral("/photo.png");
        QImage image(1500, 1000, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient sky(0, 0, 0, 1000);
        sky.setColorAt(0, QColor(70, 130, 200));
        sky.setColorAt(1, QColor(250, 210, 150));
        p.fillRect(image.rect(), sky);
        p.setBrush(QColor(60, 140, 80));
        p.setPen(Qt::NoPen);
        // The centre lies below the 1000-pixel image: with a vertical radius of 600 the crest
        // reaches y = 1250 - 600 = 650, and the sides run from x = -250 to 1750, past both edges,
        // so only the top of the ellipse shows as a hill.
        p.drawEllipse(QPointF(750, 1250), 1000, 600);
        p.setBrush(QColor(255, 240, 180));
        p.drawEllipse(QPointF(1100, 280), 110, 110);
        p.end();
        image.save(file);
        return file;
    }();
    return path;
}

// A head and shoulders on a plain ground. The head ends at y = 70 + 42 = 112 and the shoulders
// start at 170 - 55 = 115; their centre is below the 160-pixel edge, which cuts them off as in a
// portrait.
QPixmap avatarPicture()
{
    QPixmap pixmap(160, 160);
    pixmap.fill(QColor(255, 196, 120));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(90, 60, 40));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(80, 70), 38, 42);
    p.setBrush(QColor(70, 120, 190));
    p.drawEllipse(QPointF(80, 170), 70, 55);
    return pixmap;
}

// Creates a page from its arguments and hosts it. The region is set before the page exists, so a
// page that asks for it while being built already gets the fixed answer.
template <class Page, class... Args> std::unique_ptr<QWidget> page(Args... args)
{
    // The region guess reads the system's locale: keep the renders the same everywhere.
    ImageHostConfig::setMaybeOverseasForTests(false);
    return hostPage(BasePage::create<Page>(args...));
}

// hostTop() hands back the page that was hosted, which is why the cast to its own type works. Both
// fields are filled so that the picture shows the form with text in it.
std::unique_ptr<QWidget> loginPage(const ScreenshotContext&)
{
    auto window = page<LoginPage>();
    auto* login = qobject_cast<LoginPage*>(hostTop(window.get()));
    login->accountField()->edit()->setText(QStringLiteral("ann@example.com"));
    login->passwordField()->edit()->setText(QStringLiteral("secret"));
    return window;
}

// Only mode 1, finding a password, is given an address; modes 0 and 3 start with an empty one.
std::unique_ptr<QWidget> verifyPage(int mode)
{
    auto window = page<RegisterVerifyPage>(mode, mode == 1 ? QStringLiteral("ann@example.com") : QString());
    return window;
}

// The nickname is typed here, but the avatar is left to showAvatar, which the case runs on the
// finished window.
std::unique_ptr<QWidget> infoPage(const ScreenshotContext&)
{
    auto window = page<RegisterInfoPage>(QStringLiteral("ann@example.com"), QStringLiteral("135790"));
    auto* info = qobject_cast<RegisterInfoPage*>(hostTop(window.get()));
    info->nicknameField()->edit()->setText(QStringLiteral("Ann"));
    return window;
}

// Puts the drawn picture into each avatar control at any depth below the window. A window without
// one is left as it is.
void showAvatar(QWidget* window, const ScreenshotContext&)
{
    for (auto* widget : window->findChildren<AvatarChangeWidget*>())
        widget->circle()->setPixmap(avatarPicture());
}

std::unique_ptr<QWidget> avatarHost(bool collapsed)
{
    // The account page's form of the control: change buttons, asking before a random avatar.
    auto* holder = new QWidget;
    // Fills the holder with its palette's background, so that nothing behind it shows around the
    // control.
    holder->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new ZVAppBar({.title = QString()}, holder));
    column->addSpacing(24);
    auto* avatar = new AvatarChangeWidget({.avatar = QStringLiteral("https://avatar.zelvik.com/me!zelvikwebp"),
                                           .showChangeButtons = true,
                                           .startCollapsed = true,
                                           .confirmRandom = true},
                                          holder);
    column->addWidget(avatar, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Both variants are created collapsed; the open one is reached by the tap a user would make,
    // before the holder is hosted.
    if (!collapsed)
        avatar->tapPicture();
    return hostPage(holder);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("account_login"), loginPage, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("account_verify_register"),
                    [](const ScreenshotContext&) { return verifyPage(0); }, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("account_verify_find_password"),
                    [](const ScreenshotContext&) { return verifyPage(1); }, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("account_verify_bind_email"),
                    [](const ScreenshotContext&) { return verifyPage(3); }, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("account_register_info"), infoPage, showAvatar});
ZV_SCREENSHOT_CASE({QStringLiteral("account_set_password"),
                    [](const ScreenshotContext&) {
                        return page<SetPwdPage>(SetPwdPage::kModeFindPassword, QStringLiteral("ann@example.com"),
                                                QStringLiteral("135790"));
                    },
                    {}});
// The sizes passed are 1:1 here and about 1.24:1 in the next case, while the picture is 1.5:1, so
// neither matches its shape.
ZV_SCREENSHOT_CASE({QStringLiteral("image_crop"),
                    [](const ScreenshotContext&) { return page<ImageCropPage>(landscapeFile(), 720, 720); }, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("image_crop_cover"),
                    [](const ScreenshotContext&) { return page<ImageCropPage>(landscapeFile(), 1080, 871); }, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("avatar_collapsed"),
                    [](const ScreenshotContext&) { return avatarHost(true); }, showAvatar});
ZV_SCREENSHOT_CASE({QStringLiteral("avatar_open"),
                    [](const ScreenshotContext&) { return avatarHost(false); }, showAvatar});
