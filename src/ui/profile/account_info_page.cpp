/*
 * Shows the signed-in user's profile and starts the actions its rows offer. A stacked layout holds
 * a placeholder and the content; rebuild() chooses between them and makes new rows each time the
 * state or an account event reports a change, so rows are replaced rather than edited. Row taps
 * open a dialog or another page, and what a dialog confirms goes on to AccountInfoState or to the
 * deletion pages. Dialogs and requests can outlast the page, so their callbacks hold guarded
 * pointers.
 */
#include "ui/profile/account_info_page.h"

#include "core/event_bus.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/account/account_page_helpers.h"
#include "ui/account/avatar/avatar_change_widget.h"
#include "ui/account/register_verify_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/profile/account_info_state.h"
#include "ui/profile/delete_accoutn_step1.h"
#include "ui/profile/login_record_manage_page.h"
#include "ui/profile/profile_rows.h"
#include "ui/theme/theme_helper.h"

#include "core/date_utils.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kSideMargin = 12;
constexpr int kGroupGap = 24;

// Read at each call, so rows and dialogs made after a theme change get its colour.
QColor errorColor()
{
    return ThemeHelper::currentTheme().scheme.error;
}

} // namespace

AccountInfoPage::AccountInfoPage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("AccountInfoPage"));
    // A child of the page, so it is still alive in the destructor's body, which uses it.
    m_state = new AccountInfoState(this);
    m_stack = new QStackedLayout(this);

    auto* close =
        buildSimpleBarAction(this, [this] { PageNavigator::maybePop(this); }, {.icon = KitIcon::Kind::Close});
    m_placeholder = new LazyLoadEmptyPage(
        {.title = S::account_info_title(), .backgroundColor = QColor(Qt::transparent), .leading = close},
        this);
    m_stack->addWidget(m_placeholder);

    m_content = new QWidget(this);
    m_content->setAutoFillBackground(true);
    QPalette palette = m_content->palette();
    palette.setColor(QPalette::Window, ThemeHelper::currentTheme().scaffoldBackground);
    m_content->setPalette(palette);
    auto* page = new QVBoxLayout(m_content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* remove =
        buildSimpleBarAction(this, [this] { confirmDelete(); }, {.title = S::cancel_account_title_simply()});
    remove->setObjectName(QStringLiteral("accountDelete"));
    page->addWidget(new ZVAppBar({.title = S::account_info_title(),
                                  .closeIcon = KitIcon::Kind::Close,
                                  .actions = {remove},
                                  .backgroundColor = ThemeHelper::currentTheme().scaffoldBackground,
                                  .withDivider = false},
                                 m_content));
    m_scroll = new QScrollArea(m_content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(m_scroll);
    // Body and viewport stay unfilled so that the background of m_content shows through.
    body->setAutoFillBackground(false);
    m_column = new QVBoxLayout(body);
    // The top margin is half a group gap, 24 / 2 = 12; the bottom one is the full 24.
    m_column->setContentsMargins(kSideMargin, kGroupGap / 2, kSideMargin, kGroupGap);
    m_column->setSpacing(kGroupGap);
    m_scroll->setWidget(body);
    m_scroll->viewport()->setAutoFillBackground(false);
    page->addWidget(m_scroll, 1);
    m_stack->addWidget(m_content);
    // The placeholder stays current until rebuild() finds both a ready state and a user.
    m_stack->setCurrentWidget(m_placeholder);

    connect(m_state, &AccountInfoState::changed, this, &AccountInfoPage::rebuild);
}

AccountInfoPage::~AccountInfoPage()
{
    // The handlers go first: the commit announces "account.refresh", which must not rebuild a page being
    // destroyed.
    EventBus::eventBus().removeOwner(this);
    m_state->commitAvatar();
}

void AccountInfoPage::registerPage()
{
    NamedPages::setBuilder(PageNames::kAccountInfo, [](const QVariantMap&) -> QWidget* {
        return BasePage::create<AccountInfoPage>();
    });
}

BasePage::EventHandlers AccountInfoPage::initEventBus()
{
    // Both events run the same check: a lost sign-in closes the page, and otherwise the rows are
    // made again from the current user.
    const auto onAccount = [this](const QVariant&) {
        if (!AccountManager::instance().isLogin()) {
            closeAccountPage(this);
            return;
        }
        rebuild();
    };
    return {{QStringLiteral("account.change"), onAccount}, {QStringLiteral("account.refresh"), onAccount}};
}

void AccountInfoPage::initState()
{
    // The page is the timer's context, so the call is dropped if the page goes before the 250 ms
    // are over. setReady() emits changed(), which leads to the first rebuild() that can show the
    // content.
    QTimer::singleShot(kReadyDelayMs, this, [this] { m_state->setReady(); });
}

bool AccountInfoPage::showsContent() const
{
    return m_stack->currentWidget() == m_content;
}

QAbstractScrollArea* AccountInfoPage::primaryScrollArea() const
{
    return m_scroll;
}

// Matches the displayed, translated title in the newest set of rows; rows waiting for deletion
// belong to an older box and are not searched. Null before the first rebuild() that made rows.
OptionItem* AccountInfoPage::rowTitled(const QString& title) const
{
    if (!m_rows)
        return nullptr;
    const auto rows = m_rows->findChildren<OptionItem*>();
    for (OptionItem* row : rows) {
        if (row->titleLabel()->text() == title)
            return row;
    }
    return nullptr;
}

void AccountInfoPage::rebuild()
{
    const auto& user = AccountManager::instance().user();
    // Without a user the old rows and the avatar control stay in the hidden content; only the
    // stack switches.
    if (!m_state->isReady() || !user) {
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    if (!m_avatar) {
        // Made once: a rebuild must not make the control draw (and report) another random avatar.
        m_avatar = new AvatarChangeWidget(
            {.avatar = user->avatar,
             .showChangeButtons = true,
             .startCollapsed = true,
             .confirmRandom = true,
             .onChanged = [this](const QString& address) { m_state->setPendingAvatar(address); }});
        // Added before any rows, and kept, so that the avatar stays at the top while the rows
        // below it are replaced.
        m_column->addWidget(m_avatar, 0, Qt::AlignHCenter);
    }
    if (m_rows) {
        // Later: a rebuild may run inside a tap on one of these rows.
        m_column->removeWidget(m_rows);
        // Deletion waits for the event loop, so the old rows are hidden now; otherwise they would
        // stay visible beside the new ones.
        m_rows->hide();
        m_rows->deleteLater();
    }
    m_rows = buildRows();
    m_column->addWidget(m_rows);
    m_stack->setCurrentWidget(m_content);
}

// Needs a signed-in user: the pointer is followed without a check, which rebuild() makes before
// the call. The box has no parent until m_column takes it.
QWidget* AccountInfoPage::buildRows()
{
    const User& user = *AccountManager::instance().user();
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kGroupGap);

    const QString date = user.time ? time2Date(*user.time) : QStringLiteral("--");
    column->addWidget(ProfileRows::group(
        {ProfileRows::row(S::nickname(), ProfileRows::smallText(m_state->shownNickname()),
                          [this] { editNickname(); }),
         ProfileRows::row(S::register_date(), ProfileRows::smallText(date), {}, false),
         ProfileRows::row(S::account_info_account(), ProfileRows::smallText(user.getAccount()), {}, false)}));

    QList<OptionItem*> binds;
    // A bind row shows the bound value, the "not bound" text when there is none, or a spinner
    // while its unbinding runs. For an e-mail account without a phone the list is empty and the
    // group is left out.
    for (const AccountBind& bind : AccountInfoState::bindRows(user)) {
        QWidget* trailing = nullptr;
        if (m_state->isUnbinding(bind.kind)) {
            trailing = new ActivityIndicator(14);
            trailing->setObjectName(QStringLiteral("unbindSpinner"));
        } else {
            trailing = ProfileRows::smallText(bind.value.value_or(S::bind_not()));
        }
        const int kind = bind.kind;
        binds.append(ProfileRows::row(bind.title, trailing, [this, kind] { tapBind(kind); }));
    }
    if (!binds.isEmpty())
        column->addWidget(ProfileRows::group(binds));

    OptionItem* logout = ProfileRows::row(
        S::logout(), nullptr, [this] { confirmLogout(); }, false);
    QPalette red = logout->titleLabel()->palette();
    red.setColor(QPalette::WindowText, errorColor());
    logout->titleLabel()->setPalette(red);
    column->addWidget(ProfileRows::group(
        {ProfileRows::row(S::login_record_manage(), nullptr, [this] { openDevices(); }), logout}));
    column->addStretch();
    return box;
}

// The text goes to takeNickname() first; only its Send answer starts a request, while an unchanged
// or blank name ends here. The guarded pointer covers a page that closed while the dialog was
// open.
void AccountInfoPage::editNickname()
{
    openTextFieldAlertDialog(this, S::nickname(), m_state->shownNickname(), S::nickname_input_hint(),
                             [self = QPointer<AccountInfoPage>(this)](const QString& typed) {
                                 if (self &&
                                     self->m_state->takeNickname(typed) == AccountInfoState::NameChange::Send)
                                     startTask(self->sendName());
                             });
}

QCoro::Task<void> AccountInfoPage::sendName()
{
    QPointer<LoadingDialog> loading = showLoadingDialog(this, {}, false);
    co_await m_state->saveName();
    // After the wait only the local guarded pointer is used, not the page, which may be gone by
    // then; the dialog may have been closed too.
    if (loading)
        loading->close();
}

QCoro::Task<void> AccountInfoPage::runLogout()
{
    // Covers the window, not the page: the sign-out closes the page while the dialog is up.
    QPointer<LoadingDialog> loading = showLoadingDialog(this, {}, false);
    co_await m_state->logout();
    if (loading)
        loading->close();
}

// Decides by kind, stored values and login platform what a tap does. A value the user signed in
// with cannot be unbound here: for a phone account, a tap on the phone kind does nothing, while
// its bound e-mail address is unbound after a confirmation. A missing address opens
// RegisterVerifyPage instead.
void AccountInfoPage::tapBind(int kind)
{
    const auto& user = AccountManager::instance().user();
    // Also stops a second tap while the first request for this kind runs; its row shows a spinner
    // then.
    if (!user || m_state->isUnbinding(kind))
        return;
    const int platform = user->platform.value_or(0);
    if (kind == User::kPlatformPhone) {
        if (!user->phone || user->phone->isEmpty() || platform == User::kPlatformPhone)
            return;
        openDialogReact(this, S::unbind_phone(), S::unbind_phone_msg(),
                        {.confirmCallback =
                             [self = QPointer<AccountInfoPage>(this)] {
                                 if (self)
                                     startTask(self->m_state->unbind(User::kPlatformPhone));
                             },
                         .themeColor = errorColor()});
        return;
    }
    if (kind != User::kPlatformEmail)
        return;
    if (!user->email || user->email->isEmpty()) {
        gotoPage(this, BasePage::create<RegisterVerifyPage>(3));
        return;
    }
    if (platform == User::kPlatformEmail)
        return;
    openDialogReact(this, S::unbind_email(), S::unbind_email_msg(),
                    {.confirmCallback =
                         [self = QPointer<AccountInfoPage>(this)] {
                             if (self)
                                 startTask(self->m_state->unbind(User::kPlatformEmail));
                         },
                     .themeColor = errorColor()});
}

void AccountInfoPage::openDevices()
{
    LoginRecordManagePage::start(this);
}

void AccountInfoPage::confirmLogout()
{
    openDialogReact(this, S::logout(), S::logout_confirm_msg(),
                    {.confirmCallback =
                         [self = QPointer<AccountInfoPage>(this)] {
                             if (self)
                                 startTask(self->runLogout());
                         },
                     .themeColor = errorColor()});
}

void AccountInfoPage::confirmDelete()
{
    // Confirming here sends no request; it only opens DeleteAccoutnStep1.
    openDialogReact(this, S::cancel_account_title(), S::cancel_account_hint(),
                    {.confirmCallback =
                         [self = QPointer<AccountInfoPage>(this)] {
                             if (self)
                                 gotoPage(self, BasePage::create<DeleteAccoutnStep1>());
                         },
                     .confirmText = S::cancel_account_view_risk(),
                     .themeColor = errorColor()});
}

} // namespace zv
