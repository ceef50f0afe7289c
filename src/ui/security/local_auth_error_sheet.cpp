/*
 * Offers a way out to a user who cannot pass the lock: sign out, or close the sheet and go back.
 * Both buttons end in closeSheet, but logout first removes the stored lock and signs the account
 * out, in that order. The static open builds the sheet and attaches the caller's closing callback
 * to the overlay, so it runs for either button.
 */
#include "ui/security/local_auth_error_sheet.h"

#include "core/local_auth_kit.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace zv {

LocalAuthErrorSheet::LocalAuthErrorSheet(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LocalAuthErrorSheet"));
    const ThemeData& theme = ThemeHelper::currentTheme();

    const QString path = QStringLiteral("assets/guide/error.svg");
    QSvgRenderer renderer(SvgPicture::resourcePath(path));
    const QSizeF natural = renderer.defaultSize();
    // Keeps the picture's proportions at the fixed height: a drawing of 240 by 160 gives 240 * 120
    // / 160 = 180 pixels of width. When the drawing cannot be loaded its height is not positive,
    // and a square is used instead of dividing by it.
    const int width = natural.height() > 0 ? int(natural.width() * kPictureHeight / natural.height()) : kPictureHeight;
    auto* picture = new QLabel(this);
    picture->setPixmap(SvgPicture::render(path, QSize(width, kPictureHeight), devicePixelRatioF()));
    picture->setAlignment(Qt::AlignCenter);

    auto* guide = new PlainLabel(S::auth_failed_guide(), this);
    guide->setObjectName(QStringLiteral("auth_failed_guide"));
    guide->setWordWrap(true);
    guide->setAlignment(Qt::AlignCenter);
    QFont f = guide->font();
    f.setPointSize(14);
    guide->setFont(f);
    guide->setStyleSheet(QStringLiteral("color: %1;").arg(theme.bodyLarge.color.name()));

    auto* logoutButton = new ZVButtonCommon(S::logout(), [this] { logout(); }, {}, this);
    logoutButton->setObjectName(QStringLiteral("auth_error_logout"));
    logoutButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* closeButton = new ZVSecondaryButton(S::common_close(), [this] { dismiss(); }, this);
    closeButton->setObjectName(QStringLiteral("auth_error_close"));
    closeButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(0);
    layout->addWidget(picture);
    layout->addSpacing(20);
    layout->addWidget(guide);
    layout->addSpacing(28);
    layout->addWidget(logoutButton);
    layout->addSpacing(12);
    layout->addWidget(closeButton);
}

ModalOverlay* LocalAuthErrorSheet::open(QWidget* context, std::function<void()> onClosed)
{
    ModalOverlay* sheet = openSheet(context, [](QWidget*) { return new LocalAuthErrorSheet; });
    // If no sheet could be opened, onClosed is not registered and does not run.
    if (sheet && onClosed)
        sheet->onClosed(std::move(onClosed));
    return sheet;
}

void LocalAuthErrorSheet::logout()
{
    // Signing out can tear down the page under this sheet and the sheet with it, so the pointer is
    // checked again before closing.
    QPointer<LocalAuthErrorSheet> self(this);
    // The lock goes before the sign-out, so whatever reacts to the sign-out already finds no lock
    // stored.
    LocalAuthKit::saveSecurityType(LocalAuthKit::Security_Protect_NONE);
    // Signing out tells "account.change", on which the root drops the lock page.
    AccountManager::instance().onLogout();
    if (self)
        closeSheet(self);
}

void LocalAuthErrorSheet::dismiss()
{
    closeSheet(this);
}

} // namespace zv
