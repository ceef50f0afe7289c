#pragma once

#include "model/currency.h"
#include "model/currency_convertor.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

class CurrencyManagePresenterImpl;

/// The user's common currencies with their rates, to pick the currency of
/// a bill or an account. The table's common currencies first; once the
/// rates are older than 30 minutes the server's list is stored and the
/// common currencies are read again. The rates are computed among the
/// shown currencies only. "Manage" opens the currency page; the sheet
/// reloads on "currency.select_change" and redraws when the base currency
/// changes. A tap hands the currency to the caller, who closes the sheet.
class SelectedCurrencyListSheet final : public AbsListSheetState<Currency>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SelectedCurrencyListSheet)

public:
    using OnSelected = std::function<void(const Currency& currency)>;

    SelectedCurrencyListSheet(Key key, const QString& title, OnSelected onSelected);
    ~SelectedCurrencyListSheet() override;

    const CurrencyConvertor::PriceMap& priceMap() const { return m_prices; }
    /// What a tap on the row of this currency does.
    void select(const Currency& currency);
    /// What the "Manage" action does.
    void openManage();

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    QList<ActionItem> buildActions() override;
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Currency& currency, int index) override;
    void onGetData(const std::optional<Items>& list) override;

private:
    OnSelected m_onSelected;
    CurrencyManagePresenterImpl* m_presenter;
    CurrencyConvertor::PriceMap m_prices;
};

} // namespace zv
