/*
 * Hosts the trend screen: an app bar with a year switch, and a scrolling column with the chart
 * card, the tips and one widget per balance sheet. AssetTrendState holds the data, and the page
 * starts its loads and redraws on its signals. A changed signal rebuilds the tips and the list but
 * reuses the chart card, while the year switch is made again after a change of year. Callbacks
 * that may run late hold the page through a QPointer, since it can be closed while they wait.
 */
#include "ui/assetrecord/assettrend/asset_trend_page.h"

#include "core/clock.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "model/filter/date_filter.h"
#include "net/account_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/list/asset_balance_sheet_widget.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_state.h"
#include "ui/assetrecord/assettrend/asset_trend_chart_wrapper.h"
#include "ui/assetrecord/assettrend/asset_trend_data_loader.h"
#include "ui/assetrecord/assettrend/asset_trend_state.h"
#include "ui/assetrecord/assettrend/asset_trend_tips_widget.h"
#include "ui/assetrecord/balancesheet/home/balance_sheet_widget_style1.h"
#include "ui/assetrecord/balancesheet/start/asset_record_setting_page.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/responsive_list_footer.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator_adaptive.h"
#include "ui/namedpages/named_pages.h"
#include "ui/statistics/date_filter_pick_widget.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zv {

AssetTrendPage::AssetTrendPage(Key key, std::optional<BalanceSheet> sheet, QWidget* parent)
    : BasePage(key, parent)
{
    setObjectName(kPageName);
    // The arrow keys that change the year reach keyPressEvent only if the page can take the focus.
    setFocusPolicy(Qt::StrongFocus);
    m_state = new AssetTrendState(std::move(sheet), this);
    m_chartState = new AssetTrendChartState(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This box stays in the app bar as its title while the year switch inside it is replaced, so
    // the bar itself never has to be rebuilt.
    m_yearBox = new QWidget;
    m_yearBox->setObjectName(QStringLiteral("yearSwitchBox"));
    auto* yearLayout = new QHBoxLayout(m_yearBox);
    yearLayout->setContentsMargins(0, 0, 0, 0);
    ZVAppBar::Params params;
    params.titleWidget = m_yearBox;
    params.centerTitle = true;
    params.tapScrollToTop = true;
    // Login is checked once, here. Without it there is no refresh button and m_refresh stays
    // unset, which is why the refreshingChanged handler tests it first.
    if (AccountManager::instance().isLogin()) {
        QPointer<AssetTrendPage> self(this);
        auto* refresh = new ZVRefreshAppBarButton([self] {
            if (self)
                startTask(self->m_state->refreshFromAPI());
        });
        refresh->setObjectName(QStringLiteral("trendRefresh"));
        m_refresh = refresh;
        params.actions << refresh;
    }
    auto* help = new QToolButton;
    help->setObjectName(QStringLiteral("trendHelp"));
    help->setAutoRaise(true);
    help->setCursor(Qt::PointingHandCursor);
    // Drawn in the bar's colour: a new theme draws it again.
    const auto paintHelp = [help] {
        help->setIcon(QIcon(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_help_outline.svg"),
                                                 ThemeHelper::currentTheme().appBarForeground, 22)));
    };
    paintHelp();
    new ThemeChangeWatcher(help, paintHelp);
    help->setIconSize(QSize(22, 22));
    help->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    connect(help, &QToolButton::clicked, this, [this] { openHelp(); });
    params.actions << help;
    layout->addWidget(new ZVAppBar(params, this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("trendList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    applyThinScrollBar(m_scroll->verticalScrollBar());
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("trendBody"));
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(16, 0, 16, 0);
    m_column->setSpacing(0);
    m_chart = new AssetTrendChartWrapper(m_chartState, body);
    m_column->addWidget(m_chart);
    m_tips = new AssetTrendTipsWidget(false, {}, body);
    m_column->addWidget(m_tips);
    // The sheets have a box of their own, so rebuildList can empty its layout without touching the
    // chart, the tips or the footer in the outer column.
    m_listBox = new QWidget(body);
    auto* listLayout = new QVBoxLayout(m_listBox);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(0);
    m_column->addWidget(m_listBox);
    m_column->addWidget(new ResponsiveListFooter(false, body));
    m_column->addStretch(1);
    // On a desktop window the months keep a readable column: each month's
    // assets next to its liabilities, not a window's width apart.
    m_scroll->setWidget(new ReadableColumn(body));
    layout->addWidget(ZVRefreshIndicatorAdaptive::wrap(m_scroll), 1);

    connect(m_state, &AssetTrendState::changed, this, [this] { rebuildList(); });
    connect(m_state, &AssetTrendState::loadingChanged, this,
            [this](bool loading) { m_chart->setLoading(loading); });
    connect(m_state, &AssetTrendState::refreshingChanged, this, [this](bool refreshing) {
        if (!m_refresh)
            return;
        if (refreshing)
            m_refresh->startRefresh();
        else
            m_refresh->stopRefresh();
    });
    // The state may already hold a sheet from the constructor, so both parts are drawn now and do
    // not wait for a first signal.
    rebuildYearSwitch();
    rebuildList();
}

AssetTrendPage::~AssetTrendPage() = default;

// Does nothing unless the asset record feature is opened for the user. If the setup is not marked
// as done, the settings page is shown first and this page follows from its callback.
void AssetTrendPage::start(QWidget* context, const BalanceSheet& sheet)
{
    if (!UserApiConfigs::isAssetRecordOpened())
        return;
    if (!KV::getUserBool(kInitDoneKey, false)) {
        // The callback runs later, when context may be gone, so it keeps a guarded navigator and
        // its own copy of the sheet.
        QPointer<PageNavigator> nav(PageNavigator::of(context));
        AssetRecordSettingPage::start(context, [nav, sheet] {
            if (nav)
                nav->push(BasePage::create<AssetTrendPage>(sheet));
        });
        return;
    }
    gotoPage(context, BasePage::create<AssetTrendPage>(sheet));
}

// Sets up two ways in: the hook on the balance sheet widget goes through start with the sheet it
// was given, while the named page takes no sheet and is built directly around a live one. It must
// run before either way is used.
void AssetTrendPage::registerPages()
{
    AssetBalanceSheetWidget::openAssetTrend = [](QWidget* context, const BalanceSheet& sheet) {
        start(context, sheet);
    };
    NamedPages::setBuilder(PageNames::kAssetTrend, [](const QVariantMap&) -> QWidget* {
        return BasePage::create<AssetTrendPage>(AssetTrendDataLoader::liveSheet());
    });
}

QAbstractScrollArea* AssetTrendPage::primaryScrollArea() const
{
    return m_scroll;
}

BasePage::EventHandlers AssetTrendPage::initEventBus()
{
    // The event just asks the state to read the database again; the widgets follow through the
    // state's signals.
    return {{QStringLiteral("asset_trend.refresh"),
             [this](const QVariant&) { startTask(m_state->refreshFromDB(false)); }}};
}

void AssetTrendPage::initState()
{
    // Once the first frame is drawn.
    QPointer<AssetTrendPage> self(this);
    // A zero timer fires once control is back in the event loop, so the load starts after the page
    // has been set up.
    QTimer::singleShot(0, this, [self] {
        if (self)
            startTask(self->m_state->refreshFromDB(true));
    });
}

// Makes the switch anew for the state's current year. The old one is deleted at once, so this must
// not be called directly from one of its own callbacks.
void AssetTrendPage::rebuildYearSwitch()
{
    delete m_yearSwitch;
    QPointer<AssetTrendPage> self(this);
    m_yearSwitch = new DateFilterPickWidget(
        DateFilter::newYearFilter(m_state->year()), nullptr,
        [self](const DateFilter& filter) {
            // setYear returning false means there is nothing to redraw, and the switch stays as it
            // is.
            if (!self || !self->m_state->setYear(filter.year))
                return;
            // The row keeps nothing: it is made again for the new year.
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->rebuildYearSwitch();
            });
        },
        false, Clock::instance().now(), [self](bool) { return self && !self->m_state->isLoading(); },
        m_yearBox);
    m_yearSwitch->setObjectName(QStringLiteral("trendYearSwitch"));
    m_yearBox->layout()->addWidget(m_yearSwitch);
}

// Goes through the switch rather than the state, so a step by key takes the same callbacks as one
// made on the switch.
void AssetTrendPage::stepYear(bool previous)
{
    if (m_yearSwitch)
        m_yearSwitch->step(previous);
}

void AssetTrendPage::openHelp()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QStringLiteral("assetrecord/balance_sheet.html")));
}

void AssetTrendPage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Left steps to the previous year and Right to the next. Both keys stop here; other keys
        // go on to the base class.
        stepYear(event->key() == Qt::Key_Left);
        return;
    }
    BasePage::keyPressEvent(event);
}

// Redraws all that depends on the state's data. It runs once from the constructor and then on each
// changed signal, so it must cope with being repeated at any time.
void AssetTrendPage::rebuildList()
{
    const QList<BalanceSheet>& sheets = m_state->sheets();
    m_chart->setSheets(sheets);
    // Signals sent before the page connected are lost, so the loading flag is read here too and
    // not just taken from loadingChanged.
    m_chart->setLoading(m_state->isLoading());

    QPointer<AssetTrendPage> self(this);
    auto* tips = new AssetTrendTipsWidget(m_state->showsTips(), [self] {
        if (self)
            self->m_state->acknowledgeTips();
    });
    // replaceWidget puts the new tips in the same place and hands back the layout item of the old
    // ones, which the caller has to delete. The old widget itself is not removed by this.
    delete m_column->replaceWidget(m_tips, tips);
    // Acknowledging the tips is started from this very widget and may lead back here through the
    // state, so it is deleted later and not while its callback may still be running.
    m_tips->deleteLater();
    m_tips = tips;

    auto* layout = static_cast<QVBoxLayout*>(m_listBox->layout());
    for (QWidget* w : std::as_const(m_entries))
        w->deleteLater();
    m_entries.clear();
    // takeAt gives up ownership of the item, and deleting the item does not delete its widget;
    // those were scheduled above. The layout must be empty before the new entries go in, or they
    // would line up behind the old ones.
    while (QLayoutItem* item = layout->takeAt(0))
        delete item;
    for (int i = 0; i < sheets.size(); ++i) {
        // The two flags tell whether another sheet follows and whether this is the first. With
        // three sheets they are true and true, then true and false, then false and false.
        auto* entry = new BalanceSheetWidgetStyle1(sheets.at(i), i + 1 < sheets.size(), i == 0, m_listBox);
        layout->addWidget(entry);
        m_entries << entry;
    }
}

} // namespace zv
