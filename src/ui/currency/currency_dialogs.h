#pragma once

#include "model/asset.h"
#include "model/currency_values.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

/// The currency screens the bill editor opens: the conversion dialog and
/// the list of the user's chosen currencies. `instance()` is the currency
/// screens (`CurrencyScreenDialogs`) unless another implementation is
/// installed; tests install a recording one.
class CurrencyDialogs
{
public:
    using OnConfirm = std::function<void(const CurrencyValues& values)>;
    using OnSelected = std::function<void(const QString& code)>;

    virtual ~CurrencyDialogs() = default;

    /// The conversion of a bill of `billType` on `account`, starting from
    /// `values`: a modal dialog that a tap outside does not close, with a
    /// cancel button. Confirm refuses amounts that are not above 0, else
    /// hands the completed values on and closes.
    virtual void showConvert(QWidget* context, int billType, const std::optional<Asset>& account,
                             const CurrencyValues& values, OnConfirm onConfirm) = 0;
    /// The user's chosen currencies as a sheet titled `title`; a choice
    /// closes the sheet and goes to `onSelected`.
    virtual void showCurrencyList(QWidget* context, const QString& title, OnSelected onSelected) = 0;

    static CurrencyDialogs& instance();
    /// Installs another implementation (none: the currency screens again);
    /// the caller keeps ownership.
    static void setInstance(CurrencyDialogs* dialogs);
};

} // namespace zv
