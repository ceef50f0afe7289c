/*
 * Builds the settings list and builds it again whenever something it shows changes. A placeholder
 * fills the stack until SettingsPageState has loaded. From then on the signals connected in the
 * constructor end in scheduleRebuild, which gathers the requests of one turn of the event loop
 * into a single rebuildNow; that replaces the bar and the rows but keeps the scroll place. Most
 * row taps end in open, which either names a pane to the desktop layout or pushes a page.
 */
#include "ui/settings/settings_page_content.h"

#include "core/api_configs.h"
#include "core/device_utils.h"
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/local_auth_kit.h"
#include "core/package_utils.h"
#include "core/responsive.h"
#include "core/shared_functions.h"
#include "core/zv_money_formatter.h"
#include "i18n/language_notifier.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/credit/graceperiod/grace_period_state.h"
#include "ui/category/category_manage_page.h"
#include "ui/currency/base_currency_widget.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/export/export_page.h"
#include "ui/goto/goto_handler.h"
#include "ui/import/import_page.h"
#include "ui/kit/changelog/upgrade_info_dialog.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/lazy_load_empty_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_list_tile.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/simple_choice_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/profile/cross_platform_widget.h"
#include "ui/security/security_protect_option_sheet.h"
#include "ui/settings/labs_page.h"
#include "ui/settings/settings_item_icons.h"
#include "ui/settings/settings_page_state.h"
#include "ui/settings/settings_row_parts.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace zv {

namespace {

constexpr int kGroupGap = 24;
constexpr int kCorner = 8;

} // namespace

SettingsPageContent::SettingsPageContent(bool inDesktopPane, SelectPane selectPane, QWidget* parent)
    : QWidget(parent), m_inDesktopPane(inDesktopPane), m_selectPane(std::move(selectPane)),
      m_state(new SettingsPageState(this))
{
    setObjectName(QStringLiteral("SettingsPageContent"));
    m_stack = new QStackedLayout(this);
    LazyLoadEmptyPage::Options placeholder;
    placeholder.title = S::title_settings_about();
    placeholder.centerTitle = true;
    m_placeholder = new LazyLoadEmptyPage(placeholder, this);
    // The first widget added to a stacked layout becomes its current one, so the placeholder shows
    // until rebuildNow switches to the list.
    m_stack->addWidget(m_placeholder);

    connect(m_state, &SettingsPageState::changed, this, &SettingsPageContent::scheduleRebuild);
    HomeState& home = HomeState::instance();
    // Watching keeps the switches held while the list shows them.
    home.watchAssetSwitch(this);
    home.watchBaoxiaoSwitch(this);
    home.watchBalanceSheetSwitch(this);
    // A braced list in a range-for needs one element type, so only signals with the same signature
    // fit here; one with other parameters needs its own connect.
    for (auto signal : {&HomeState::assetSwitchChanged, &HomeState::baoxiaoSwitchChanged,
                        &HomeState::balanceSheetSwitchChanged, &HomeState::multiCurrencyChanged,
                        &HomeState::homeBudgetEnableChanged})
        connect(&home, signal, this, &SettingsPageContent::scheduleRebuild);
    connect(&home, &HomeState::baseCurrencyChanged, this, &SettingsPageContent::scheduleRebuild);
    connect(&home, &HomeState::weeklyParamsChanged, this, &SettingsPageContent::scheduleRebuild);
    connect(&GracePeriodState::instance(), &GracePeriodState::rowsChanged, this,
            &SettingsPageContent::scheduleRebuild);
    connect(&LanguageNotifier::instance(), &LanguageNotifier::languageChanged, this, [this] {
        // The placeholder carries the title too.
        LazyLoadEmptyPage::Options options;
        options.title = S::title_settings_about();
        options.centerTitle = true;
        auto* fresh = new LazyLoadEmptyPage(options, this);
        // replaceWidget hands back the old layout item, which the caller must delete. The item
        // does not own its widget, so the old placeholder is deleted separately.
        delete m_stack->replaceWidget(m_placeholder, fresh);
        m_placeholder->deleteLater();
        m_placeholder = fresh;
        // Before the load this request is dropped, and the new placeholder is the only thing that
        // changes.
        scheduleRebuild();
    });
    // The rows and cards take the theme's colours when they are built.
    new ThemeChangeWatcher(this, [this] { scheduleRebuild(); });
    EventBus::eventBus().addListener(
        QStringLiteral("account.change"), [this](const QVariant&) { scheduleRebuild(); }, this);
    startLoading();
}

SettingsPageContent::~SettingsPageContent()
{
    // The bus listener captured a bare `this`, and HomeState was given this object as a watcher.
    // Both must let go here, or a later event would reach a destroyed object.
    EventBus::eventBus().removeOwner(this);
    HomeState::instance().unwatchSwitches(this);
}

void SettingsPageContent::startLoading()
{
    QPointer<SettingsPageContent> self(this);
    // The placeholder stays up at least until the delay is over. With `this` as the timer's
    // context, the call is dropped when the page is closed first.
    QTimer::singleShot(SettingsPageState::kLoadDelayMs, this, [self] {
        if (self)
            self->m_state->load();
    });
}

void SettingsPageContent::loadVersion()
{
    // One read is enough: a call while it is under way, or after m_version is filled, returns at
    // once. A rebuild that asks for the version again therefore starts no second read.
    if (m_version || m_versionLoading)
        return;
    m_versionLoading = true;
    QPointer<SettingsPageContent> self(this);
    QTimer::singleShot(SettingsPageState::kLoadDelayMs, this, [self] {
        if (!self)
            return;
        const PackageInfo info = PackageUtils::getPackageInfoCompat();
        // Version "2.3.0" with build number "45" becomes "2.3.0-45".
        self->m_version = info.version + QLatin1Char('-') + info.buildNumber;
        self->scheduleRebuild();
    });
}

void SettingsPageContent::scheduleRebuild()
{
    // Requests before the load are dropped, not kept for later. Once one is waiting, further ones
    // add nothing: three signals from one event give one rebuild.
    if (!m_state->loaded() || m_rebuildPending)
        return;
    // Built after the event that asked for it has returned: the tapped row
    // may be one of those replaced.
    m_rebuildPending = true;
    QPointer<SettingsPageContent> self(this);
    QTimer::singleShot(0, this, [self] {
        // rebuildNow clears the flag, so if it was called directly in the meantime, the waiting
        // timer finds nothing left to do.
        if (self && self->m_rebuildPending)
            self->rebuildNow();
    });
}

void SettingsPageContent::rebuildNow()
{
    m_rebuildPending = false;
    if (!m_state->loaded())
        return;
    // The frame and its scroll area are made once and outlive later rebuilds; only the bar and the
    // scrolled widget are exchanged.
    if (!m_page) {
        m_page = new QWidget(this);
        m_page->setObjectName(QStringLiteral("settingsList"));
        auto* column = new QVBoxLayout(m_page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_scroll = new QScrollArea(m_page);
        m_scroll->setObjectName(QStringLiteral("settingsScroll"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        column->addWidget(m_scroll, 1);
        m_stack->addWidget(m_page);
    }
    // The bar is built again too: its title follows the language.
    if (m_appBar) {
        m_page->layout()->removeWidget(m_appBar);
        m_appBar->deleteLater();
    }
    ZVAppBar::Params params;
    params.title = S::title_settings_about();
    params.centerTitle = !Responsive::isMobile(QSizeF(window()->size()));
    params.withDivider = true;
    QPointer<QScrollArea> scroll = m_scroll;
    params.onTap = [scroll] {
        if (scroll)
            scroll->verticalScrollBar()->setValue(0);
    };
    m_appBar = new ZVAppBar(params, m_page);
    // Index 0 puts the bar above the scroll area. The cast holds because the page's layout was
    // created as a QVBoxLayout above.
    static_cast<QVBoxLayout*>(m_page->layout())->insertWidget(0, m_appBar);
    // Shown now, not when the layout gets round to it: a page laid out
    // without its bar has a taller list, whose shorter scroll range would
    // move the place kept below up by the bar's height.
    if (m_page->isVisible())
        m_appBar->show();

    // Setting a new widget deletes the old list and changes the scroll range, so the place is read
    // before and put back after. If the new list is shorter, the scroll bar limits the value to
    // its new maximum.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // On a wide window the rows keep to a readable column.
    m_scroll->setWidget(new ReadableColumn(buildList()));
    m_scroll->verticalScrollBar()->setValue(scrolled);
    m_stack->setCurrentWidget(m_page);
}

QWidget* SettingsPageContent::listView() const
{
    // Null until the first rebuild has made the scroll area; row passes that on as "no such row".
    const auto* column = m_scroll ? qobject_cast<ReadableColumn*>(m_scroll->widget()) : nullptr;
    return column ? column->content() : nullptr;
}

void SettingsPageContent::open(const QString& paneId, const std::function<void()>& push)
{
    // Inside the desktop pane `push` is not called, even when no callback was given: the tap then
    // does nothing, rather than covering both panes with a page.
    if (m_inDesktopPane) {
        if (m_selectPane)
            m_selectPane(paneId);
        return;
    }
    push();
}

QWidget* SettingsPageContent::buildList()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    auto* column = new QVBoxLayout(content);
    const int padding = ThemeHelper::currentTheme().listRowPaddingH;
    column->setContentsMargins(padding, 0, padding, 0);
    column->setSpacing(0);

    column->addSpacing(kGroupGap);
    auto* card = new CrossPlatformWidget(m_inDesktopPane, content);
    if (m_inDesktopPane) {
        // The pane belongs to this page, not to whichever settings page the
        // card's shared hook would reach.
        QPointer<SettingsPageContent> self(this);
        card->setOnTap([self] {
            if (self && self->m_selectPane)
                self->m_selectPane(CrossPlatformWidget::kPaneId);
        });
    }
    new SettingsRowKeys(card);
    column->addWidget(card);

    // Both records are filled anew with the rows: m_shown as one flat list, m_groups with one list
    // for each group. An empty group leaves neither a gap nor an entry.
    m_shown.clear();
    m_groups.clear();
    for (const QList<Row>& group : rowsToShow()) {
        if (group.isEmpty())
            continue;
        column->addSpacing(kGroupGap);
        QStringList ids;
        for (int i = 0; i < group.size(); ++i) {
            const bool first = i == 0;
            const bool last = i == group.size() - 1;
            // Only the outer corners of a group are rounded. Of three rows the first gets the top
            // corners, the second none and the third the bottom ones; a single row gets all four.
            const CornerRadii shape = first && last ? CornerRadii::all(kCorner)
                                      : first       ? CornerRadii::top(kCorner)
                                      : last        ? CornerRadii::bottom(kCorner)
                                                    : CornerRadii();
            QWidget* w = group[i].build(shape, last);
            // The row must be a direct child of the content, because row searches no deeper than
            // that.
            w->setParent(content);
            column->addWidget(w);
            ids << group[i].id;
        }
        m_shown << ids;
        m_groups << ids;
    }

    column->addSpacing(kGroupGap);
    auto* info = new PlainLabel(deviceInfoLine(), content);
    info->setObjectName(QStringLiteral("deviceInfo"));
    info->setAlignment(Qt::AlignCenter);
    applyTextStyle(info, buildHintTextStyle());
    auto* infoTap = new TapSurface(content);
    infoTap->setFill(QColor(Qt::transparent));
    auto* infoRow = new QVBoxLayout(infoTap);
    infoRow->setContentsMargins(0, 0, 0, 0);
    infoRow->addWidget(info);
    QPointer<SettingsPageContent> self(this);
    infoTap->setOnTap([self] {
        if (self)
            self->copyDeviceInfo();
    });
    column->addWidget(infoTap);
    m_deviceInfo = info;
    if (DeviceUtils::showDebugInfo()) {
        auto* debug = new PlainLabel(ZVMoneyFormatter::debugInfo(), content);
        debug->setObjectName(QStringLiteral("debugInfo"));
        debug->setWordWrap(true);
        column->addWidget(debug);
    }
    column->addSpacing(12);
    // The stretch takes up the spare height of a tall window, so the rows stay together at the top
    // instead of spreading out.
    column->addStretch(1);
    return content;
}

QStringList SettingsPageContent::shownRows() const
{
    return m_shown;
}

QList<QStringList> SettingsPageContent::shownGroups() const
{
    return m_groups;
}

ZVListTile* SettingsPageContent::row(const QString& id) const
{
    QWidget* list = listView();
    // Only direct children are searched, so a widget inside a row that happens to bear the same
    // name is not found.
    return list ? list->findChild<ZVListTile*>(id, Qt::FindDirectChildrenOnly) : nullptr;
}

QString SettingsPageContent::deviceInfoFor(double width, double height, double ratio)
{
    // The cast cuts off the fraction after the multiplication. A window of 411 by 731 at a ratio
    // of 2.625 gives "logic=411x731 pixel=1078x1918", from 1078.875 and 1918.875.
    const auto n = [](double v) { return QString::number(static_cast<qint64>(v)); };
    return QStringLiteral("logic=") + n(width) + QLatin1Char('x') + n(height) + QStringLiteral(" pixel=") +
           n(width * ratio) + QLatin1Char('x') + n(height * ratio);
}

QString SettingsPageContent::getDeviceInfo() const
{
    const QWidget* top = window();
    // A top-level widget has no window handle until its native window is created; until then the
    // widget's own ratio is used.
    const QWindow* handle = top->windowHandle();
    const double ratio = handle ? handle->devicePixelRatio() : top->devicePixelRatioF();
    return deviceInfoFor(top->width(), top->height(), ratio);
}

QString SettingsPageContent::deviceInfoLine() const
{
    return QStringLiteral("DeviceInfo ") + getDeviceInfo();
}

void SettingsPageContent::copyDeviceInfo()
{
    // Copies the bare sizes, without the "DeviceInfo " that the shown line puts in front.
    copyToClipboard(getDeviceInfo(), S::settings_resolution_copied());
}

void SettingsPageContent::showThemeOption()
{
    // The choice may be made after this page is gone, so the handlers hold a guarded pointer to
    // the state, not to the page. Each call of `choose` makes a handler with its own copy of the
    // id.
    QPointer<SettingsPageState> state = m_state;
    const auto choose = [state](const QString& id) {
        return [state, id] {
            if (state)
                state->setTheme(id);
        };
    };
    showSimpleChoiceDialog(this, S::title_theme(), std::nullopt,
                           {SimpleChoice{S::theme_id_auto(), choose(QString())},
                            SimpleChoice{S::theme_id_white(), choose(QStringLiteral("white"))},
                            SimpleChoice{S::theme_id_dark(), choose(QStringLiteral("dblack"))}});
}

void SettingsPageContent::switchMoneyColor()
{
    QPointer<SettingsPageState> state = m_state;
    // Each handler carries its flag by value, since `redSpend` itself ends with the call that
    // makes the handler.
    const auto choose = [state](bool redSpend) {
        return [state, redSpend] {
            if (state)
                state->_onSwitchColor(redSpend);
        };
    };
    showSimpleChoiceDialog(this, S::money_color_title(), std::nullopt,
                           {SimpleChoice{S::money_color_red_spend(), choose(true)},
                            SimpleChoice{S::money_color_green_spend(), choose(false)}});
}

void SettingsPageContent::gotoLanguageSettings()
{
    QPointer<SettingsPageState> state = m_state;
    const auto choose = [state](const QString& code) {
        return [state, code] {
            if (state)
                state->_setLanguage(code);
        };
    };
    // The language names are written in their own language, whatever the
    // language shown now.
    showSimpleChoiceDialog(this, S::settings_i18n(), std::nullopt,
                           {SimpleChoice{S::settings_language_zh(), choose(QStringLiteral("zh"))},
                            SimpleChoice{S::settings_language_en(), choose(QStringLiteral("en"))}});
}

void SettingsPageContent::showSecurityProtectSheet()
{
    // The sheet may report back after this page was closed, hence the guard. Going through
    // scheduleRebuild lets the sheet's callback return before any row is replaced.
    QPointer<SettingsPageContent> self(this);
    SecurityProtectOptionSheet::open(this, [self] {
        if (self)
            self->scheduleRebuild();
    });
}

void SettingsPageContent::openCategories()
{
    // The sign-in is checked before open, so it applies to the desktop pane and to a pushed page
    // alike.
    if (!AccountManager::instance().checkLogin())
        return;
    // Capturing a bare `this` is enough here, because open calls the function before it returns or
    // not at all.
    open(QStringLiteral("category"), [this] {
        gotoPage(this, BasePage::create<CategoryManagePage>(BookManager::instance().currentBook(),
                                                            CategoryManagePage::kSpendTab));
    });
}

void SettingsPageContent::openImport()
{
    // Works as in openCategories, but passes its own text for a user who is not signed in.
    if (!AccountManager::instance().checkLogin(S::import_not_login_tips()))
        return;
    open(QStringLiteral("import"), [this] { gotoPage(this, BasePage::create<ImportPage>()); });
}

void SettingsPageContent::openExport()
{
    // The id serves the desktop pane and the function every other layout, so a change to the
    // target of one needs the same change in the other.
    open(QStringLiteral("export"), [this] { gotoPage(this, BasePage::create<ExportPage>()); });
}

void SettingsPageContent::openClearBook()
{
    open(QStringLiteral("clear_book"), [this] { NamedPages::open(this, PageNames::kClearBook); });
}

void SettingsPageContent::openCurrency()
{
    open(QStringLiteral("currency"), [this] { CurrencyManagePage::show(this); });
}

void SettingsPageContent::openLabs()
{
    open(QStringLiteral("lab"), [this] { gotoPage(this, BasePage::create<LabsPage>()); });
}

void SettingsPageContent::openUserGuide()
{
    // The guide does not go through open: it leaves the chosen pane as it is, also on the desktop.
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QStringLiteral("guide/index.html")));
}

void SettingsPageContent::openVersionHistory()
{
    // showSheet returns a coroutine task; startTask sets it going, and this method does not wait
    // for the sheet to close.
    startTask(showSheet(this, [](QWidget*) -> QWidget* { return new UpgradeInfoDialog; }));
}

} // namespace zv
