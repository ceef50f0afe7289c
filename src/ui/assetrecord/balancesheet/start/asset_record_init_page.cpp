/*
 * Runs the account's set-up call and shows either a waiting or a failure view under the same
 * picture. initState() starts checkInit() by itself and the retry button starts it again; the two
 * flags it sets decide the view through refresh(). On success the local switches are stored, the
 * page is popped and the callback runs, in that order. Whatever follows a wait must first check
 * that the page still exists.
 */
#include "ui/assetrecord/balancesheet/start/asset_record_init_page.h"

#include "core/core_hooks.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/api/asset_line_api.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"
#include "ui/assetrecord/balancesheet/start/asset_record_guide_page.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// Gives an empty id when the hook is not set; callers pass it on as it is.
QString initUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

// Takes the id by value: the coroutine outlives the caller's statement, and a reference to the
// temporary passed by markInitialised() would dangle during the wait.
QCoro::Task<void> postAssetRecordOn(QString uid)
{
    QJsonObject switches;
    switches.insert(AssetRecordInitPage::kSwitchName, 1);
    co_await UserAPI().updateConfig(uid, switches);
}

} // namespace

AssetRecordInitPage::AssetRecordInitPage(Key key, std::function<void()> callback, QWidget* parent)
    : BasePage(key, parent), m_callback(std::move(callback))
{
    setObjectName(QStringLiteral("AssetRecordInitPage"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.autoLeading = false;
    params.withDivider = false;
    params.backgroundColor = theme.scaffoldBackground;
    layout->addWidget(new ZVAppBar(params, this));

    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 96, 32, 24);
    column->setSpacing(0);
    auto* picture = new QLabel(body);
    picture->setPixmap(
        SvgPicture::render(AssetRecordGuidePage::pictureOf(AssetRecordGuidePage::Kind::Welcome),
                           QSize(240, 150), devicePixelRatioF()));
    picture->setFixedHeight(150);
    picture->setAlignment(Qt::AlignCenter);
    column->addWidget(picture);
    column->addSpacing(24);

    // The order of adding matters: the busy view must be index 0 and the failure view index 1, as
    // refresh() and the two view getters count on it.
    m_stack = new QStackedWidget(body);
    auto* busy = new QWidget(m_stack);
    busy->setObjectName(QStringLiteral("initBusy"));
    auto* busyColumn = new QVBoxLayout(busy);
    busyColumn->setContentsMargins(0, 0, 0, 0);
    busyColumn->setSpacing(12);
    busyColumn->addWidget(new ActivityIndicator(16, QColor(), busy), 0, Qt::AlignHCenter);
    auto* processing = new PlainLabel(S::asset_record_init_processing(), busy);
    processing->setAlignment(Qt::AlignCenter);
    applyTextStyle(processing, theme.bodyMedium);
    busyColumn->addWidget(processing);
    busyColumn->addStretch(1);
    m_stack->addWidget(busy);

    auto* failed = new QWidget(m_stack);
    failed->setObjectName(QStringLiteral("initFailed"));
    auto* failedColumn = new QVBoxLayout(failed);
    failedColumn->setContentsMargins(0, 0, 0, 0);
    failedColumn->setSpacing(16);
    auto* message = new PlainLabel(S::asset_record_init_failed(), failed);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    applyTextStyle(message, theme.bodyMedium);
    failedColumn->addWidget(message);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Leaves without running the callback, which only a successful call reaches.
    auto* close = new ZVSecondaryButton(
        S::common_close(), [this] { PageNavigator::maybePop(this); }, failed);
    close->setObjectName(QStringLiteral("initClose"));
    auto* retry = new ProcessButton(
        S::asset_record_init_retry(), [this] { startTask(checkInit()); }, failed);
    retry->setObjectName(QStringLiteral("initRetry"));
    buttons->addWidget(close, 1);
    buttons->addWidget(retry, 1);
    failedColumn->addLayout(buttons);
    failedColumn->addStretch(1);
    m_stack->addWidget(failed);
    column->addWidget(m_stack, 1);
    // On a wide window the message and the buttons keep to a readable
    // column, as on the guide before this page.
    layout->addWidget(new ReadableColumn(body, ReadableColumn::kWidth, this), 1);
    // Both flags are still false, so the waiting view shows before the request has even begun.
    refresh();
}

QWidget* AssetRecordInitPage::busyView() const
{
    return m_stack->widget(0);
}

QWidget* AssetRecordInitPage::failedView() const
{
    return m_stack->widget(1);
}

void AssetRecordInitPage::initState()
{
    // Once the page has been drawn.
    QPointer<AssetRecordInitPage> self(this);
    // The zero timer lets the event loop go on before the call starts. With the page as its
    // context, the timer is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->checkInit());
    });
}

// Looks at m_failed alone, so checkInit() must clear that flag before it calls this for a retry.
void AssetRecordInitPage::refresh()
{
    m_stack->setCurrentIndex(m_failed ? 1 : 0);
}

// Static and free of page state. The stored flag, the user switch and the home state are set at
// once on this side; the server is told last, in a task nobody waits for.
void AssetRecordInitPage::markInitialised()
{
    KV::saveUserBool(kInitDoneKey, true);
    UserApiConfigs::updateUserSwitch(kSwitchName, 1);
    HomeState::instance().setBalanceSheetSwitch(true);
    // The switch stands here whatever the server answers.
    startTask(postAssetRecordOn(initUserId()));
}

// Any result code other than 200 counts as failure: it stores nothing, shows the failure view and
// leaves the page open for another try.
QCoro::Task<void> AssetRecordInitPage::checkInit()
{
    // The flag is tested and set with no wait in between, so two quick taps on retry cannot send
    // two requests.
    if (m_busy)
        co_return;
    m_busy = true;
    m_failed = false;
    refresh();
    QPointer<AssetRecordInitPage> self(this);
    // Lives in the coroutine's frame, so the reference given to initRequest stays valid until the
    // answer is in.
    const QString userId = initUserId();
    APIResult result;
    if (initRequest)
        result = co_await initRequest(userId);
    else
        result = co_await AssetLineAPI().init(userId);
    // The page may have been closed during the wait. Members must not be touched before this
    // check, not even to clear m_busy.
    if (!self)
        co_return;
    m_busy = false;
    if (result.ec != 200) {
        m_failed = true;
        refresh();
        co_return;
    }
    markInitialised();
    // The page may be gone once popped: keep what the callback needs first.
    const std::function<void()> callback = m_callback;
    // From here on only the local copy of the callback is used, no member.
    PageNavigator::maybePop(this);
    if (callback)
        callback();
}

} // namespace zv
