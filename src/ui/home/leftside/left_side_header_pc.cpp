/*
 * Builds the rail's header once, for the user present at construction, in one of two forms: a bare
 * spacer or the full card. Text and tap handling come from `LeftSideHeaderMobile`, so both headers
 * word things alike. It does not follow account changes itself; the side that holds it makes a new
 * one.
 */
#include "ui/home/leftside/left_side_header_pc.h"

#include "net/account_manager.h"
#include "ui/home/leftside/left_side_header_mobile.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

LeftSideHeaderPC::LeftSideHeaderPC(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LeftSideHeaderPC"));
    const std::optional<User>& user = AccountManager::instance().user();
    // Leaving here keeps the avatar and label pointers null and the ordinary cursor, so callers
    // must check those pointers before use.
    if (!user) {
        setFixedHeight(kBlankHeight);
        return;
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme.cardColor);
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 24, 12, 16);
    layout->setSpacing(6);
    m_avatar = new CircleImage(2 * kAvatarRadius, QColor(0xEE, 0xEE, 0xEE), user->avatar.value_or(QString()),
                               theme.hintColor, {.avatar = true}, this);
    layout->addWidget(m_avatar, 0, Qt::AlignLeft);

    m_name = new ElidedLabel(LeftSideHeaderMobile::nameOf(*user), this);
    m_name->setObjectName(QStringLiteral("name"));
    TextStyle nameStyle = theme.titleSmall;
    nameStyle.weight = QFont::Bold;
    applyTextStyle(m_name, nameStyle);
    layout->addWidget(m_name);

    m_days = new PlainLabel(LeftSideHeaderMobile::dayLine(user), this);
    m_days->setObjectName(QStringLiteral("days"));
    // The line may wrap, so a long translation grows downwards and does not force the rail wider.
    m_days->setWordWrap(true);
    applyTextStyle(m_days, theme.bodySmall);
    layout->addWidget(m_days);
}

void LeftSideHeaderPC::mouseReleaseEvent(QMouseEvent* event)
{
    // `allowLogin` is false, so a tap on the blank form does nothing, unlike in the drawer's
    // header.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        LeftSideHeaderMobile::openAccount(this, false);
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
