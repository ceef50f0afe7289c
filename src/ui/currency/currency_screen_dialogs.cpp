/*
 * Opens the conversion dialog and the currency sheet, and reduces the currency picked in the sheet
 * to the symbol its caller receives.
 */
#include "ui/currency/currency_screen_dialogs.h"

#include "ui/currency/convertdialog/currency_convert_dialog.h"
#include "ui/currency/selected_currency_list_sheet.h"
#include "ui/kit/show_sheet.h"

#include <QPointer>

namespace zv {

void CurrencyScreenDialogs::showConvert(QWidget* context, int billType, const std::optional<Asset>& account,
                                        const CurrencyValues& values, OnConfirm onConfirm)
{
    CurrencyConvertDialog::open(context, billType, account, values, std::move(onConfirm));
}

void CurrencyScreenDialogs::showCurrencyList(QWidget* context, const QString& title, OnSelected onSelected)
{
    // Title and callback are captured by value, because the pick comes after this call has
    // returned.
    openSheet(context, [title, onSelected](QWidget* sheet) -> QWidget* {
        // Guarded, since the sheet may already be gone when the pick arrives; the caller is then
        // still told.
        QPointer<QWidget> holder(sheet);
        return BasePage::create<SelectedCurrencyListSheet>(title, [holder, onSelected](const Currency& currency) {
            // Closed first, so the caller may open the next dialog.
            if (holder)
                closeSheet(holder);
            if (onSelected)
                onSelected(currency.symbol);
        });
    });
}

} // namespace zv
