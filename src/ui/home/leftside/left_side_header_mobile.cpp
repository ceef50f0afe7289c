/*
 * Shows the account as it was when the header was made: the user is read once in the constructor
 * and nothing here updates the labels later. A change of account reaches the screen through the
 * side's rebuild, which makes a new header. The static helpers hold the text rules and the tap
 * rule, and the rail's header uses them too, so a change to them affects both.
 */
#include "ui/home/leftside/left_side_header_mobile.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

namespace {
const QColor kAvatarBackground(0xEE, 0xEE, 0xEE);
} // namespace

LeftSideHeaderMobile::LeftSideHeaderMobile(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LeftSideHeaderMobile"));
    setCursor(Qt::PointingHandCursor);
    const std::optional<User>& user = AccountManager::instance().user();
    const ThemeData& theme = ThemeHelper::currentTheme();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 24, 16, 16);
    layout->setSpacing(8);
    m_avatar = new CircleImage(2 * kAvatarRadius, kAvatarBackground,
                               user ? user->avatar.value_or(QString()) : QString(), theme.hintColor,
                               {.avatar = true}, this);
    layout->addWidget(m_avatar, 0, Qt::AlignLeft);

    m_name = new ElidedLabel(user ? nameOf(*user) : S::account_login_not(), this);
    m_name->setObjectName(QStringLiteral("name"));
    // A copy of the theme's style, so the bold weight stays with this label.
    TextStyle nameStyle = theme.titleMedium;
    nameStyle.weight = QFont::Bold;
    applyTextStyle(m_name, nameStyle);
    layout->addWidget(m_name);

    m_days = new PlainLabel(dayLine(user), this);
    m_days->setObjectName(QStringLiteral("days"));
    applyTextStyle(m_days, theme.bodySmall);
    layout->addWidget(m_days);
}

QString LeftSideHeaderMobile::dayLine(std::optional<User> user)
{
    if (!user)
        return QString();
    // Only a count of exactly 1 takes the singular suffix; 0 and 5 both take the general one.
    const int days = user->dayCount();
    return S::register_day_prefix() + QLatin1Char(' ') + QString::number(days) + QLatin1Char(' ') +
           (days == 1 ? S::register_day_suffix_1() : S::register_day_suffix());
}

QString LeftSideHeaderMobile::nameOf(const User& user)
{
    // A missing name and one of blanks both give an empty string, so a signed-in user without a
    // name gets an empty label.
    return user.name.value_or(QString()).trimmed();
}

void LeftSideHeaderMobile::openAccount(QWidget* context, bool allowLogin)
{
    // The login state is read at the tap, not taken from the constructor. With nobody signed in
    // and `allowLogin` false, nothing opens.
    if (AccountManager::instance().isLogin())
        NamedPages::open(context, PageNames::kAccountInfo, {{QStringLiteral("flag"), false}});
    else if (allowLogin)
        NamedPages::open(context, PageNames::kLogin);
}

void LeftSideHeaderMobile::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that took the press also gets the release, wherever the pointer is by then, so
    // letting go outside the header cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openAccount(this, true);
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
