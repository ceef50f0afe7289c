#pragma once

#include "model/currency_values.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class BillEditorState;
class CurrencyChooseWidget;

/// The editor's currency chip, beside the amount while several currencies
/// are on: the source currency of the working values (the base currency
/// before any), which opens the conversion. A transfer needs both accounts
/// and is refused when both are in the base currency; other bills pick the
/// currency the amount was paid in first. Confirmed values become the
/// editor's working values and its amount, fee and coupon texts.
class CurrencyChipWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyChipWidget)

public:
    using OnSetCurrency = std::function<void(const CurrencyValues&)>;

    CurrencyChipWidget(BillEditorState& entry, OnSetCurrency onSetCurrency, std::function<void()> onClick,
                       QWidget* parent = nullptr);

    CurrencyChooseWidget* button() const { return m_button; }
    /// The code shown.
    QString shownCode() const;

    /// A tap on the chip.
    void onTap();
    /// New working values from the entry's texts in `srcCode` (none for a
    /// transfer), then the conversion dialog.
    void onChooseCurrency(const std::optional<QString>& srcCode);
    /// The conversion dialog on the values held.
    void showExistValues(const CurrencyValues& values);
    /// Confirmed values into the amount, fee and coupon texts.
    void writeBack(const CurrencyValues& values);

    /// An amount as the texts take it: no grouping, whole numbers bare.
    static QString valueText(double value);

private:
    void openDialog(const CurrencyValues& values);
    void refresh();

    BillEditorState& m_entry;
    OnSetCurrency m_onSetCurrency;
    std::function<void()> m_onClick;
    CurrencyChooseWidget* m_button = nullptr;
};

} // namespace zv
