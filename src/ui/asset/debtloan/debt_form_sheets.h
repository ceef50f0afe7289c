#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "ui/kit/picker/date_picker_state.h"

#include <functional>
#include <optional>

class QWidget;

namespace zv {

class ListTileWithLongTrailing;

/// What the debt and loan forms share: their value rows and the sheets
/// behind them. Each sheet closes itself on a choice before the callback,
/// and the callback is dropped when `context` is gone.
namespace DebtFormSheets {

/// Sets a value row's trailing text: the secondary colour for a chosen
/// value, the hint colour for a placeholder.
void setValue(ListTileWithLongTrailing* row, const QString& text, bool chosen);

/// The account chooser with the "No Account" row.
void chooseAccount(QWidget* context, std::function<void(const std::optional<Asset>&)> onChosen);
/// The book chooser in single choice, `selectedBookId` marked.
void chooseBook(QWidget* context, qint64 selectedBookId, std::function<void(const Book&)> onChosen);
/// The date picker sheet.
void chooseDate(QWidget* context, const DatePickerParams& params,
                std::function<void(const QDateTime&)> onChosen);

} // namespace DebtFormSheets

} // namespace zv
