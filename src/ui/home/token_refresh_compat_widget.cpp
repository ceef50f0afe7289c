/*
 * Builds a centred message with a title, an explanation and one button. The constructor lays
 * everything out once, and the button's callback then runs logoutAndLogin. That ends the session
 * first and opens the login page second, through a navigator looked up while this widget still
 * sits in the page stack.
 */
#include "ui/home/token_refresh_compat_widget.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/zv_button_common.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zv {

TokenRefreshCompatWidget::TokenRefreshCompatWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TokenRefreshCompatWidget"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addStretch(1);

    auto* column = new QWidget(this);
    column->setMaximumWidth(480);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* title = new PlainLabel(S::token_refresh_tips_title(), column);
    title->setObjectName(QStringLiteral("title"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    TextStyle titleStyle = theme.titleLarge;
    titleStyle.weight = QFont::Bold;
    applyTextStyle(title, titleStyle);
    layout->addWidget(title);

    auto* content = new PlainLabel(S::token_refresh_tips_content(), column);
    content->setObjectName(QStringLiteral("content"));
    content->setWordWrap(true);
    content->setAlignment(Qt::AlignCenter);
    applyTextStyle(content, theme.bodyMedium);
    layout->addWidget(content);

    m_button = new ZVButtonCommon(
        S::token_refresh_logon(), [this] { logoutAndLogin(); }, {}, column);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    layout->addWidget(m_button);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The column takes nearly all the width up to its maximum of 480. With 312 inside the margins
    // it gets about 306; with 1000 it stops at 480 and the two stretches share the other 520.
    row->addWidget(column, 100);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);
}

void TokenRefreshCompatWidget::logoutAndLogin()
{
    // Signing out rebuilds the home page, which takes this view away: the
    // page stack is found first.
    QPointer<PageNavigator> navigator = PageNavigator::of(this);
    AccountManager::instance().onLogout();
    // Null when no stack was found or the sign-out destroyed it; then no page opens. Only the
    // local pointer is used from here, since this widget may be gone.
    if (navigator)
        NamedPages::open(navigator, PageNames::kLogin);
}

} // namespace zv
