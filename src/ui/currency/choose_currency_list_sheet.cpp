/*
 * Feeds a list sheet with currencies from the local table and from the server, and turns a tapped
 * row into a call of the caller's callback. The overrides supply data and rows; the base class
 * decides when to call them. Picking a row does not close the sheet here.
 */
#include "ui/currency/choose_currency_list_sheet.h"

#include "net/currency_list_loader.h"
#include "ui/currency/currency_logo_widget.h"
#include "ui/currency/currency_manage_presenter_impl.h"
#include "ui/currency/currency_simple_item_widget.h"

namespace zv {

namespace {

AbsListSheetWidget::Params chooseParams(const QString& title)
{
    AbsListSheetWidget::Params params;
    params.title = title;
    params.shrinkWrap = false;
    return params;
}

} // namespace

ChooseCurrencyListSheet::ChooseCurrencyListSheet(Key key, const QString& title, OnSelected onSelected)
    : AbsListSheetState<Currency>(key, chooseParams(title), std::nullopt), m_onSelected(std::move(onSelected)),
      m_presenter(new CurrencyManagePresenterImpl(nullptr, this))
{
    setObjectName(QStringLiteral("ChooseCurrencyListSheet"));
}

ChooseCurrencyListSheet::~ChooseCurrencyListSheet() = default;

void ChooseCurrencyListSheet::initState()
{
    AbsListSheetState<Currency>::initState();
    // Keeps the sheet at a usable height while few or no rows are loaded.
    setMinimumHeight(420);
}

QCoro::Task<std::optional<ChooseCurrencyListSheet::Items>> ChooseCurrencyListSheet::loadFromDB()
{
    co_return m_presenter->loadFromDB();
}

// The loader's own check decides, not the local items, hence the unnamed parameter.
QCoro::Task<bool> ChooseCurrencyListSheet::needRefresh(std::optional<Items>)
{
    co_return CurrencyListLoader::needRefreshData();
}

QCoro::Task<std::optional<ChooseCurrencyListSheet::Items>> ChooseCurrencyListSheet::loadFromAPI()
{
    return CurrencyListLoader::loadFromAPI();
}

void ChooseCurrencyListSheet::select(const Currency& currency)
{
    if (m_onSelected)
        m_onSelected(currency);
}

QWidget* ChooseCurrencyListSheet::buildItem(const Currency& currency, int)
{
    CurrencySimpleItemWidget::Options options;
    options.logoWidth = CurrencyLogoWidget::widthFor(this);
    QPointer<ChooseCurrencyListSheet> self(this);
    // The row's callback holds its own copy of the currency, so a later tap does not depend on the
    // reference passed in here.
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
