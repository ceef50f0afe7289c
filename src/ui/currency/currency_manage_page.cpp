/*
 * Shows the currency list with search and a switch per row, working from three pieces of state:
 * `m_full` is the last list received, `m_shown` the part on screen and `m_prices` the lookup by
 * code. The presenter answers through `onGetCurrencyList()` and `onSearch()`, which replace that
 * state and rebuild the rows. The first load, the bar's button and F5 go through `m_indicator`,
 * whose callback runs `startRefresh()`. A toggle updates both lists before the presenter and the
 * event bus hear of it.
 */
#include "ui/currency/currency_manage_page.h"

#include "core/event_bus.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/catcher/start_task.h"
#include "ui/currency/base_currency_widget.h"
#include "ui/currency/currency_logo_widget.h"
#include "ui/currency/currency_manage_item_widget.h"
#include "ui/currency/currency_manage_presenter_impl.h"
#include "ui/goto/goto_handler.h"
#include "ui/goto/goto_pages.h"
#include "ui/kit/bar_action.h"
#include "ui/kit/input/search_widget_in_list.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/kit/zv_refresh_indicator.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

CurrencyManagePage::CurrencyManagePage(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("CurrencyManagePage"));
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(360, 480);
    m_presenter = new CurrencyManagePresenterImpl(this, this);
    const ThemeData& theme = ThemeHelper::currentTheme();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::currency_manage_title();
    params.centerTitle = true;
    params.tapScrollToTop = true;
    // The button is made before `m_indicator`, so its callback looks the pointer up at tap time
    // and checks it.
    m_refresh = new ZVRefreshAppBarButton([this] {
        if (m_indicator)
            m_indicator->refresh();
    });
    m_refresh->setObjectName(QStringLiteral("refreshAction"));
    params.actions << m_refresh;
    BarActionOptions help;
    help.iconAsset = QStringLiteral("assets/icons/ic_help_outline.svg");
    help.tooltips = S::common_help();
    QAbstractButton* helpButton = buildSimpleBarAction(
        nullptr, [this] { openHelp(); }, help);
    helpButton->setObjectName(QStringLiteral("helpAction"));
    params.actions << helpButton;
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("currencyBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(0);
    m_base = new BaseCurrencyWidget(true, nullptr, std::nullopt, body);
    column->addWidget(m_base);
    column->addSpacing(12);

    // The header, the search field and the rows sit on one card.
    auto* header = new QWidget(body);
    header->setObjectName(QStringLiteral("currencyListHeader"));
    // A plain child widget does not fill its own background by default; without this the card
    // colour set below would not show.
    header->setAutoFillBackground(true);
    QPalette headerPalette = header->palette();
    headerPalette.setColor(QPalette::Window, theme.cardColor);
    header->setPalette(headerPalette);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(16, 12, 16, 0);
    headerColumn->setSpacing(4);
    auto* title = new PlainLabel(S::currency_list(), header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    headerColumn->addWidget(title);
    auto* hint = new PlainLabel(S::currency_list_switch_hint(), header);
    hint->setWordWrap(true);
    applyTextStyle(hint, buildHintTextStyle(theme.hintColor));
    headerColumn->addWidget(hint);
    // The card and its hint were given the colours of the theme they were
    // made in.
    new ThemeChangeWatcher(header, [header, hint] {
        const ThemeData& now = ThemeHelper::currentTheme();
        QPalette palette = header->palette();
        palette.setColor(QPalette::Window, now.cardColor);
        header->setPalette(palette);
        applyTextStyle(hint, buildHintTextStyle(now.hintColor));
    });
    SearchWidgetInList::Options searchOptions;
    searchOptions.hintText = S::common_search();
    searchOptions.margin = QMargins(0, 8, 0, 8);
    m_search = new SearchWidgetInList([this](const QString& text) { onSearchTextChanged(text); }, searchOptions,
                                      header);
    m_search->setObjectName(QStringLiteral("currencySearch"));
    headerColumn->addWidget(m_search);
    column->addWidget(header);

    m_list = new LazyWidgetList(body);
    m_list->setObjectName(QStringLiteral("currencyList"));
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setEstimatedRowHeight(64);
    column->addWidget(m_list, 1);

    // The refresh callback can be run after the page is gone, so it holds a guarded pointer and
    // does nothing in that case.
    QPointer<CurrencyManagePage> self(this);
    m_indicator = new ZVRefreshIndicator(
        body,
        [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->startRefresh();
        },
        true, this);
    layout->addWidget(m_indicator, 1);
    // `m_shown` is still empty at this point, so the list starts with no rows.
    rebuild();
}

CurrencyManagePage::~CurrencyManagePage() = default;

void CurrencyManagePage::show(QWidget* context)
{
    if (!context)
        return;
    if (Responsive::isDesktop(context->window()->size())) {
        openSheet(context, [](QWidget*) { return BasePage::create<CurrencyManagePage>(); }, {.showAsDialog = true});
        return;
    }
    gotoPage(context, BasePage::create<CurrencyManagePage>());
}

void CurrencyManagePage::registerPages()
{
    GotoPages::setOpener(GotoPage::CurrencyManage,
                         [](QWidget* context, const GotoPageArgs&) { CurrencyManagePage::show(context); });
}

void CurrencyManagePage::initState()
{
    // Rows read the base currency while they are being built, so a change of it shows up once they
    // are built anew.
    connect(&HomeState::instance(), &HomeState::baseCurrencyChanged, this, [this] { rebuild(); });
    QPointer<CurrencyManagePage> self(this);
    // After the first frame, as a pull would.
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->m_indicator->refresh();
    });
}

QAbstractScrollArea* CurrencyManagePage::primaryScrollArea() const
{
    return m_list;
}

void CurrencyManagePage::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        m_indicator->refresh();
        event->accept();
        return;
    }
    BasePage::keyPressEvent(event);
}

QCoro::Task<void> CurrencyManagePage::startRefresh()
{
    // The page can be deleted while the coroutine is suspended; the guard is a local, so it can
    // still be tested after the await, before any member is touched.
    QPointer<CurrencyManagePage> self(this);
    if (m_refresh)
        m_refresh->updateRefreshState(true);
    // The first run passes false and later ones true. The flag changes after the await, so a
    // second refresh started before the first has finished still passes false.
    QCoro::Task<void> task = m_presenter->startRefresh(!m_firstLoad);
    co_await std::move(task);
    if (!self)
        co_return;
    m_firstLoad = false;
    if (m_refresh)
        m_refresh->updateRefreshState(false);
}

void CurrencyManagePage::onGetCurrencyList(const std::optional<QList<Currency>>& list, bool stopRefresh)
{
    // After a failed call the rows on screen stay as they are, and the button's refresh state is
    // ended by `startRefresh()`.
    if (!list)
        return;
    m_full = *list;
    // From here on the two lists hold separate records, which is why `toggleSelected()` has to
    // write to both.
    m_shown = *list;
    m_prices.clear();
    // Filled from the full list and left alone by `onSearch()`, so narrowing the rows does not
    // remove prices.
    for (const Currency& c : m_full)
        m_prices.insert(c.symbol, c);
    rebuild();
    if (stopRefresh && m_refresh)
        m_refresh->updateRefreshState(false);
}

void CurrencyManagePage::onSearch(const QList<Currency>& list)
{
    m_shown = list;
    rebuild();
}

void CurrencyManagePage::onSearchTextChanged(const QString& text)
{
    // Typing " usd " searches for "usd", and spaces alone count as no keyword: the full list then
    // comes back from memory without a search.
    const QString keyword = text.trimmed();
    if (keyword.isEmpty()) {
        m_presenter->clearKeyword();
        m_shown = m_full;
        rebuild();
        return;
    }
    // The result arrives later through `onSearch()`; the rows do not change here.
    startTask(m_presenter->search(keyword));
}

void CurrencyManagePage::toggleSelected(int index)
{
    // Taps are queued by `buildRow()`, and the list can shrink before they run, so the index is
    // checked again.
    if (index < 0 || index >= m_shown.size())
        return;
    Currency& currency = m_shown[index];
    // 1 becomes -1 and any other value becomes 1, so a record starting at 0 goes 0, 1, -1, 1.
    currency.iscommon = currency.iscommon == 1 ? -1 : 1;
    // Search results are separate records: the full list follows the choice.
    for (Currency& c : m_full) {
        if (c.symbol == currency.symbol)
            c.iscommon = currency.iscommon;
    }
    // `currency` refers into `m_shown`; the copy stays valid even if that list is replaced during
    // the calls below.
    const Currency changed = currency;
    rebuild();
    // The presenter is given the change before the event goes out, so listeners are not told ahead
    // of it.
    m_presenter->setSelect(changed);
    EventBus::eventBus().sendEvent(QStringLiteral("currency.select_change"));
}

void CurrencyManagePage::openHelp()
{
    GotoHandler::openGoto(this, GotoHandler::helpSiteUrl(QStringLiteral("multiple_currency.html")));
}

void CurrencyManagePage::rebuild()
{
    QPointer<CurrencyManagePage> self(this);
    // The row count is fixed here while `buildRow()` reads `m_shown` when a row is requested, so
    // each change to `m_shown` needs a `rebuild()` after it; otherwise an index could run past the
    // end. If the page is gone, an empty widget stands in for the row.
    m_list->setRows(int(m_shown.size()),
                    [self](int index) -> QWidget* { return self ? self->buildRow(index) : new QWidget; });
}

QWidget* CurrencyManagePage::buildRow(int index)
{
    const Currency& currency = m_shown.at(index);
    const double price = CurrencyConvertor::getCurrencyPrice(&m_prices, currency.symbol);
    QPointer<CurrencyManagePage> self(this);
    // Copied because the callback outlives this call, and the record that `currency` refers to may
    // be replaced by then.
    const QString symbol = currency.symbol;
    return new CurrencyManageItemWidget(currency, price, HomeState::instance().baseCurrency(),
                                        CurrencyLogoWidget::widthFor(this), index == m_shown.size() - 1,
                                        [self, symbol] {
                                            if (!self)
                                                return;
                                            // The row's index may have moved since it was built.
                                            for (int i = 0; i < self->m_shown.size(); ++i) {
                                                if (self->m_shown.at(i).symbol == symbol) {
                                                    // Toggling rebuilds the rows, including the one
                                                    // whose click is still being handled, so it waits
                                                    // for the next turn of the event loop. With the page
                                                    // as the timer's context, the call is dropped if the
                                                    // page is destroyed first.
                                                    QTimer::singleShot(0, self.data(), [self, i] {
                                                        if (self)
                                                            self->toggleSelected(i);
                                                    });
                                                    return;
                                                }
                                            }
                                        });
}

} // namespace zv
