#pragma once

#include "ui/currency/currency_dialogs.h"

namespace zv {

/// The currency screens behind `CurrencyDialogs`: the conversion dialog
/// (`CurrencyConvertDialog`) and the sheet of common currencies
/// (`SelectedCurrencyListSheet`), which closes on a pick.
class CurrencyScreenDialogs final : public CurrencyDialogs
{
public:
    void showConvert(QWidget* context, int billType, const std::optional<Asset>& account,
                     const CurrencyValues& values, OnConfirm onConfirm) override;
    void showCurrencyList(QWidget* context, const QString& title, OnSelected onSelected) override;
};

} // namespace zv
