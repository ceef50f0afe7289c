#pragma once

#include "model/currency.h"
#include "ui/kit/sheet/abs_list_sheet_state.h"

#include <functional>

namespace zv {

class CurrencyManagePresenterImpl;

/// Every currency, to pick one (the new base currency): the table's
/// currencies of type 1 first, then, once the rates are older than 30
/// minutes, the server's whole list. A tap hands the currency to the
/// caller, who closes the sheet.
class ChooseCurrencyListSheet final : public AbsListSheetState<Currency>
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChooseCurrencyListSheet)

public:
    using OnSelected = std::function<void(const Currency& currency)>;

    ChooseCurrencyListSheet(Key key, const QString& title, OnSelected onSelected);
    ~ChooseCurrencyListSheet() override;

    /// What a tap on the row of this currency does.
    void select(const Currency& currency);

protected:
    void initState() override;
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QCoro::Task<bool> needRefresh(std::optional<Items> local) override;
    QCoro::Task<std::optional<Items>> loadFromAPI() override;
    QWidget* buildItem(const Currency& currency, int index) override;

private:
    OnSelected m_onSelected;
    CurrencyManagePresenterImpl* m_presenter;
};

} // namespace zv
