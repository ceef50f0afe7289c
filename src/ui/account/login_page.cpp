/*
 * Builds the sign-in page and guards what it sends. Return in the password field and the login
 * button both end in submit, which checks the input and starts LoginState's login; the busy signal
 * of that state drives the button's loading look. The page does not close itself after a login:
 * the handler from initEventBus does so when a user is signed in. Registration and password
 * recovery open the same verify page in different modes.
 */
#include "ui/account/login_page.h"

#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/api/social_sign_in_kit.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_form_rules.h"
#include "ui/account/account_page_helpers.h"
#include "ui/account/account_text_field.h"
#include "ui/account/location_widget.h"
#include "ui/account/login_state.h"
#include "ui/account/register_verify_page.h"
#include "ui/account/register_verify_state.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

namespace {

// The key under which this page asks LoginState whether a password login is running; submit and
// the button's loading state must use the same one.
constexpr int kPasswordLogin = AccountFormRules::kPlatformEmail;
constexpr int kSocialIconSize = 42;

struct SocialButton
{
    int platform;
    const char* icon;
    const char* name;
};

// WeChat (7), QQ (5) and Weibo (3), in this order.
constexpr SocialButton kSocialButtons[] = {
    {7, "assets/icons/ic_login_weixin.svg", "socialWeixin"},
    {SocialSignInKit::kPlatformQQ, "assets/icons/ic_login_qq.svg", "socialQQ"},
    {SocialSignInKit::kPlatformWeibo, "assets/icons/ic_login_weibo.svg", "socialWeibo"},
};

QWidget* shortLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedSize(40, 1);
    // A plain child widget does not paint its palette's window colour by default; without this the
    // line would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    line->setPalette(palette);
    return line;
}

} // namespace

// The fields are created inside the function given to buildAccountBody, while the connections at
// the end use them. That function must therefore have run by the time buildAccountBody returns.
LoginPage::LoginPage(Key key, QWidget* parent) : BasePage(key, parent), m_state(new LoginState(this))
{
    setObjectName(QStringLiteral("LoginPage"));
    QVBoxLayout* layout = buildAccountPageColumn(this);
    layout->addWidget(new ZVAppBar({.title = QString(),
                                    .closeIcon = KitIcon::Kind::Close,
                                    .backgroundColor = ThemeHelper::currentTheme().cardColor,
                                    .withDivider = false},
                                   this));
    // The stretch factor 1 gives the body the spare height and keeps the social row at the bottom
    // of the page.
    layout->addWidget(buildAccountBody(this, [this](QWidget* form, QVBoxLayout* column) {
        column->addWidget(buildWelcomeLine(form));
        m_location = new LocationWidget(form);
        column->addWidget(m_location);
        m_account = new AccountTextField(S::account(), S::login_phone_or_email(), form);
        m_account->setObjectName(QStringLiteral("loginAccount"));
        column->addWidget(m_account);
        m_password = new AccountTextField(S::common_password(), S::account_pwd_hint(), form);
        m_password->setObjectName(QStringLiteral("loginPassword"));
        m_password->makePassword();
        column->addWidget(m_password);
        m_login = new ProcessButton(S::login_start(), [this] { submit(); }, form);
        m_login->setObjectName(QStringLiteral("loginStart"));
        column->addWidget(m_login);
        auto* links = new QHBoxLayout;
        links->setSpacing(0);
        auto* forget = buildTextButton(S::login_forget_pwd(), form);
        forget->setObjectName(QStringLiteral("loginForget"));
        connect(forget, &QPushButton::clicked, this,
                [this] { openVerify(RegisterVerifyState::kModeFindPassword); });
        auto* reg = buildTextButton(S::register_account(), form);
        reg->setObjectName(QStringLiteral("loginRegister"));
        connect(reg, &QPushButton::clicked, this, [this] { openVerify(RegisterVerifyState::kModeRegister); });
        // The stretches share the spare width 1 : 2 : 1, so 200 px become 50, 100 and 50 and each
        // link sits in the middle of its half when both are equally wide.
        links->addStretch(1);
        links->addWidget(forget);
        links->addStretch(2);
        links->addWidget(reg);
        links->addStretch(1);
        m_forget = forget;
        m_register = reg;
        column->addLayout(links);
    }), 1);
    layout->addWidget(buildSocialRow(this));

    // Return walks through the form: from the account to the password, and from there to the
    // login.
    connect(m_account->edit(), &QLineEdit::returnPressed, this, [this] { m_password->edit()->setFocus(); });
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_state, &LoginState::busyChanged, this,
            [this] { m_login->setLoading(m_state->isBusy(kPasswordLogin)); });
}

void LoginPage::registerPage()
{
    NamedPages::setBuilder(PageNames::kLogin,
                           [](const QVariantMap&) -> QWidget* { return BasePage::create<LoginPage>(); });
}

BasePage::EventHandlers LoginPage::initEventBus()
{
    // Covers sign-ins made on another page too, such as one opened from here that lies on top.
    return {closeOnSignIn(this)};
}

void LoginPage::initState()
{
    m_account->edit()->setText(AccountFormRules::lastAccount());
}

void LoginPage::showEvent(QShowEvent* event)
{
    BasePage::showEvent(event);
    // A show event comes each time the page is shown again; the flag keeps the guess to one per
    // page, so a region the user picks later is not overridden on return.
    if (m_guessed)
        return;
    m_guessed = true;
    // After the first frame, so the page is on screen before the region may change.
    QTimer::singleShot(0, this, [] { LocationWidget::guessRegion(); });
}

QWidget* LoginPage::buildSocialRow(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("loginSocial"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 8, 16, 24);
    column->setSpacing(12);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    titleRow->addStretch(1);
    titleRow->addWidget(shortLine(box), 0, Qt::AlignVCenter);
    auto* title = new PlainLabel(S::login_by_third(), box);
    applyTextStyle(title, buildHintTextStyle());
    titleRow->addWidget(title);
    titleRow->addWidget(shortLine(box), 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    column->addLayout(titleRow);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(32);
    buttons->addStretch(1);
    // The buttons appear, and are stored in m_social, in the order of the table.
    for (const SocialButton& item : kSocialButtons) {
        auto* button = new QToolButton(box);
        button->setObjectName(QString::fromLatin1(item.name));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(kSocialIconSize, kSocialIconSize));
        button->setIcon(QIcon(SvgPicture::render(QString::fromLatin1(item.icon),
                                                 QSize(kSocialIconSize, kSocialIconSize), devicePixelRatioF())));
        button->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
        connect(button, &QToolButton::clicked, this, [this] {
            // No platform kit signs in from this page: the dialog points the
            // user to e-mail or phone sign-in.
            openDialogReact(this, S::common_tips(), S::login_by_third_hint_for_pc(),
                            {.confirmText = S::common_i_see(), .withCancel = false});
        });
        buttons->addWidget(button);
        m_social.append(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    return box;
}

// Both fields are checked before either result is acted on, so a wrong account and a wrong
// password are marked together, and a field that has become valid loses its old refusal. The
// cursor goes to the account if that was refused; with only the password refused it stays where it
// is.
void LoginPage::submit()
{
    // Return in the password field leads here without passing through the button, so the button's
    // loading state alone would not stop a second login.
    if (m_state->isBusy(kPasswordLogin))
        return;
    const auto accountRefusal = AccountFormRules::checkAccount(m_account->text());
    const auto passwordRefusal = AccountFormRules::checkPassword(m_password->text());
    m_account->setError(accountRefusal);
    m_password->setError(passwordRefusal);
    if (accountRefusal) {
        m_account->edit()->setFocus();
        return;
    }
    if (passwordRefusal)
        return;
    startTask(m_state->login(m_account->text(), m_password->text()));
}

void LoginPage::openVerify(int mode)
{
    // Recovery takes over the account typed so far, without surrounding spaces; registration
    // starts with an empty one, even if the field is filled.
    const QString account = mode == RegisterVerifyState::kModeFindPassword ? m_account->text().trimmed() : QString();
    gotoPage(this, BasePage::create<RegisterVerifyPage>(mode, account));
}

} // namespace zv
