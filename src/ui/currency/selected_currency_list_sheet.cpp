/*
 * Fills a generic list sheet with the common currencies and their prices. The overridden hooks
 * supply the table's rows, the staleness answer and the server load, and onGetData() takes a
 * delivered list into the price map before the base class gets it. The rows come from the table
 * even after a server load; the server's answer only decides whether the table is read again.
 */
#include "ui/currency/selected_currency_list_sheet.h"

#include "i18n/s.h"
#include "model/home/home_state.h"
#include "net/currency_list_loader.h"
#include "ui/currency/currency_logo_widget.h"
#include "ui/currency/currency_manage_page.h"
#include "ui/currency/currency_manage_presenter_impl.h"
#include "ui/currency/currency_simple_item_widget.h"
#include "ui/kit/show_sheet.h"

namespace zv {

namespace {

AbsListSheetWidget::Params selectedParams(const QString& title)
{
    AbsListSheetWidget::Params params;
    params.title = title;
    return params;
}

} // namespace

// The presenter gets no view, because its lists are returned to the hooks below and not reported.
// The sheet is its QObject parent, which destroys it along with the sheet.
SelectedCurrencyListSheet::SelectedCurrencyListSheet(Key key, const QString& title, OnSelected onSelected)
    : AbsListSheetState<Currency>(key, selectedParams(title), std::nullopt), m_onSelected(std::move(onSelected)),
      m_presenter(new CurrencyManagePresenterImpl(nullptr, this))
{
    setObjectName(QStringLiteral("SelectedCurrencyListSheet"));
}

SelectedCurrencyListSheet::~SelectedCurrencyListSheet() = default;

BasePage::EventHandlers SelectedCurrencyListSheet::initEventBus()
{
    // The event's payload is ignored; the whole list is loaded again.
    return {{QStringLiteral("currency.select_change"), [this](const QVariant&) { startTask(loadData()); }}};
}

void SelectedCurrencyListSheet::initState()
{
    AbsListSheetState<Currency>::initState();
    setMinimumHeight(300);
    // No load is needed here, since price and unit line are worked out when a row is built. With
    // the sheet as context object, the connection ends when the sheet is destroyed.
    connect(&HomeState::instance(), &HomeState::baseCurrencyChanged, this, [this] { rebuild(); });
}

QList<ActionItem> SelectedCurrencyListSheet::buildActions()
{
    ActionItem manage;
    manage.text = S::common_manage();
    QPointer<SelectedCurrencyListSheet> self(this);
    manage.onTap = [self] {
        if (self)
            self->openManage();
    };
    return {manage};
}

void SelectedCurrencyListSheet::openManage()
{
    CurrencyManagePage::show(this);
}

QCoro::Task<std::optional<SelectedCurrencyListSheet::Items>> SelectedCurrencyListSheet::loadFromDB()
{
    co_return m_presenter->listSelected();
}

QCoro::Task<bool> SelectedCurrencyListSheet::needRefresh(std::optional<Items>)
{
    co_return CurrencyListLoader::needRefreshData();
}

QCoro::Task<std::optional<SelectedCurrencyListSheet::Items>> SelectedCurrencyListSheet::loadFromAPI()
{
    QPointer<SelectedCurrencyListSheet> self(this);
    QCoro::Task<std::optional<QList<Currency>>> task = CurrencyListLoader::loadFromAPI();
    const std::optional<QList<Currency>> remote = co_await std::move(task);
    // The sheet may have been closed during the load, so the presenter must not be reached through
    // this object before the check.
    if (!remote || !self)
        co_return std::nullopt;
    // The server's list is not limited to the common currencies, so it is not returned; the table
    // gives the selection.
    co_return self->m_presenter->listSelected();
}

void SelectedCurrencyListSheet::onGetData(const std::optional<Items>& list)
{
    // A failed load leaves the shown rows and their prices as they are.
    if (!list)
        return;
    // Emptied first, so that a currency no longer in the list stops taking part in the rates. The
    // map must be filled before the base call, because buildItem() reads its prices from it.
    m_prices.clear();
    for (const Currency& c : *list)
        m_prices.insert(c.symbol, c);
    AbsListSheetState<Currency>::onGetData(list);
}

void SelectedCurrencyListSheet::select(const Currency& currency)
{
    if (m_onSelected)
        m_onSelected(currency);
}

QWidget* SelectedCurrencyListSheet::buildItem(const Currency& currency, int)
{
    CurrencySimpleItemWidget::Options options;
    // The row is made without a parent, so the logo's width is measured from the sheet.
    options.logoWidth = CurrencyLogoWidget::widthFor(this);
    options.price = CurrencyConvertor::getCurrencyPrice(&m_prices, currency.symbol);
    QPointer<SelectedCurrencyListSheet> self(this);
    auto* row = new CurrencySimpleItemWidget(
        currency,
        [self, currency] {
            if (self)
                self->select(currency);
        },
        options);
    row->setBottomLine(0.5);
    return row;
}

} // namespace zv
