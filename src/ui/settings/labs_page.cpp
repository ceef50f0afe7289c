/*
 * Builds a scrolling settings page whose rows are thrown away and made anew when the state they
 * show changes. Taps go from a row to a method of the page, which passes them to LabsState or
 * opens another page or a dialog. Signals from LabsState, LocationProvider and AppState lead back
 * to rebuild, which puts off the replacement until control returns to the event loop. Anything
 * that must last therefore belongs in LabsState or the page, not in a row. Progress reports go to
 * m_localProgress and cause no rebuild.
 */
#include "ui/settings/labs_page.h"

#include "core/app_state.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/account/location_provider.h"
#include "ui/account/location_widget.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/activity_indicator.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/settings/labs_state.h"
#include "ui/settings/proxy_settings_page.h"
#include "ui/settings/unsync_bill_list_page.h"
#include "ui/theme/theme_helper.h"
#include "ui/userlog/user_log_page.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kLabsRowGap = 24;

// Puts an optional text before the given widget. The box takes over extra as its child, while the
// box itself is returned without a parent for the caller to place. An empty text adds no label, so
// no stray spacing appears.
QWidget* labsTrailing(const QString& text, QWidget* extra)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    if (!text.isEmpty()) {
        auto* label = new PlainLabel(text, box);
        label->setObjectName(QStringLiteral("trailingText"));
        applyTextStyle(label, buildHintTextStyle());
        row->addWidget(label);
    }
    extra->setParent(box);
    row->addWidget(extra);
    return box;
}

QLabel* labsHint(const QString& text)
{
    auto* label = new PlainLabel(text);
    label->setWordWrap(true);
    applyTextStyle(label, buildHintTextStyle());
    return label;
}

} // namespace

LabsPage::LabsPage(Key key, QWidget* parent) : BasePage(key, parent), m_state(new LabsState(this))
{
    setObjectName(QStringLiteral("LabsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::labs_title();
    params.centerTitle = true;
    params.onTap = [this] { tapTitle(); };
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    layout->addWidget(m_scroll, 1);
    // Any change replaces the whole content; no row is updated in place.
    connect(m_state, &LabsState::changed, this, &LabsPage::rebuild);
    connect(m_state, &LabsState::localProgress, this,
            [this](int percent) { m_localProgress.report(percent); });
    // The routes depend on the region.
    connect(&LocationProvider::instance(), &LocationProvider::changed, this, &LabsPage::rebuild);
    // The reset row shows either an arrow or a spinner depending on the sync state, so it has to
    // be built again when that changes.
    connect(&AppState::instance(), &AppState::syncStateChanged, this, &LabsPage::rebuild);
    // On a wide window the rows keep to a readable column.
    m_scroll->setWidget(new ReadableColumn(buildContent()));
}

LabsPage::~LabsPage() = default;

// Makes the page reachable in two ways: the opener shows it itself from a context widget, while
// the named builder only creates it and leaves showing it to its caller.
void LabsPage::registerPages()
{
    GotoPages::setOpener(GotoPage::Labs, [](QWidget* context, const GotoPageArgs&) {
        gotoPage(context, BasePage::create<LabsPage>());
    });
    NamedPages::setBuilder(PageNames::kLabs,
                           [](const QVariantMap&) -> QWidget* { return BasePage::create<LabsPage>(); });
}

void LabsPage::rebuild()
{
    // Rebuilt after the event that asked for it has returned: the tapped row
    // may be the one replaced.
    QPointer<LabsPage> self(this);
    // Each call queues its own rebuild, so two signals in one turn build the content twice and the
    // later one stays.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        // QScrollArea deletes its old content and returns to the top when given a new widget, so
        // the position is read before the swap and put back after it.
        const int scrolled = self->m_scroll->verticalScrollBar()->value();
        self->m_scroll->setWidget(new ReadableColumn(self->buildContent()));
        self->m_scroll->verticalScrollBar()->setValue(scrolled);
    });
}

// Reads the current state afresh on each call and returns a widget without a parent. Pointers to
// the rows made here last only until the next rebuild.
QWidget* LabsPage::buildContent()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("labsContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 24, 12, 24);
    column->setSpacing(0);

    column->addWidget(new LocationWidget(content));
    column->addSpacing(8);
    column->addWidget(labsHint(S::location_hint()));

    // Adds the gap and then the row, so the hint under a row stays close to it. The object name
    // gets the prefix that row() searches for.
    const auto tile = [this, column, content](const QString& name, const QString& title, QWidget* trailing,
                                              std::function<void()> onTap) {
        ZVListTile::Options options;
        options.title = title;
        options.trailing = trailing;
        options.shape = CornerRadii::all(8);
        options.onTap = std::move(onTap);
        auto* row = new ZVListTile(std::move(options), content);
        row->setObjectName(QStringLiteral("labs_") + name);
        column->addSpacing(kLabsRowGap);
        column->addWidget(row);
        return row;
    };

    tile(QStringLiteral("route"), S::network_route_title(),
         labsTrailing(LabsState::routeLabel(), buildArrowIndicator()), [this] { showNetworkHost(); });
    column->addSpacing(8);
    column->addWidget(labsHint(S::network_route_hint()));

    tile(QStringLiteral("proxy"), S::proxy_settings(), buildArrowIndicator(),
         [this] { showProxySettings(); });

    // The new value from the switch is ignored, since toggleFps flips the state whether the row or
    // the switch was used.
    auto* fpsSwitch = new ZVSwitchWidget(m_state->fpsEnabled(), [this](bool) { toggleFps(); });
    fpsSwitch->setObjectName(QStringLiteral("fpsSwitch"));
    tile(QStringLiteral("fps"), S::show_fps(), fpsSwitch, [this] { toggleFps(); });

    // Signed out, this row is missing altogether. During a sync it stays in place with a spinner,
    // and showResetSyncDialog decides what a tap does.
    if (LabsState::isSignedIn()) {
        QWidget* trailing = nullptr;
        if (LabsState::isSyncing())
            trailing = labsTrailing(S::sync_ing(), new ActivityIndicator(20));
        else
            trailing = buildArrowIndicator();
        tile(QStringLiteral("reset"), S::sync_reset_title(), trailing, [this] { showResetSyncDialog(); });
    }

    tile(QStringLiteral("unsync"), S::title_un_sync_bills(), buildArrowIndicator(),
         [this] { openUnSyncBills(); });
    column->addStretch(1);
    return content;
}

// Searches the present content by name and returns null for a row that is not there, such as
// "reset" while signed out. Look the row up again after a rebuild instead of keeping the pointer.
ZVListTile* LabsPage::row(const QString& name) const
{
    if (!m_scroll->widget())
        return nullptr;
    return m_scroll->widget()->findChild<ZVListTile*>(QStringLiteral("labs_") + name);
}

void LabsPage::tapTitle()
{
    // The page does not judge the taps itself: LabsState answers each one with whether the log
    // page should open now.
    if (m_state->tapTitle())
        gotoPage(this, BasePage::create<UserLogPage>());
}

void LabsPage::showNetworkHost()
{
    QList<SimpleChoice> choices;
    QPointer<LabsPage> self(this);
    for (const Host& host : LabsState::routes()) {
        SimpleChoice choice;
        choice.text = host.label;
        // The host is copied into the callback, because the list it comes from is gone by the time
        // a choice is pressed.
        choice.onPressed = [self, host] {
            if (self)
                self->m_state->chooseRoute(host);
        };
        choices << choice;
    }
    showSimpleChoiceDialog(this, S::network_route_title(), std::nullopt, choices);
}

void LabsPage::toggleFps()
{
    m_state->toggleFps();
}

void LabsPage::showResetSyncDialog()
{
    // The dialog opens only when the state answers Ask; any other answer ends the tap here.
    if (m_state->checkReset() != LabsState::ResetCheck::Ask)
        return;
    DialogReactOptions options;
    options.confirmText = S::common_confirm();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    QPointer<LabsPage> self(this);
    // Runs when the user confirms, possibly after the page has gone, hence the guard. startTask
    // lets the coroutine run on without anyone awaiting it.
    options.confirmCallback = [self] {
        if (self)
            startTask(self->confirmReset());
    };
    openDialogReact(this, S::sync_reset_title(), S::sync_reset_confirm_msg(), std::move(options));
}

QCoro::Task<void> LabsPage::confirmReset()
{
    // Held in the coroutine's own frame, so it can still be asked after the wait whether the page
    // exists. Use no member after co_await without that check.
    QPointer<LabsPage> self(this);
    co_await m_state->confirmReset();
    // Closed only after the whole reset has finished, so progress reported during the wait still
    // has somewhere to go.
    if (self)
        self->m_localProgress.close();
}

void LabsPage::showProxySettings()
{
    ProxySettingsPage::show(this);
}

void LabsPage::openUnSyncBills()
{
    gotoPage(this, BasePage::create<UnSyncBillListPage>());
}

} // namespace zv
