#pragma once

#include "model/asset.h"
#include "model/book.h"
#include "ui/kit/picker/date_picker_state.h"

#include <functional>
#include <optional>

class QVBoxLayout;
class QWidget;

namespace zv {

class ImagePanelWidget;
class ListTileWithLongTrailing;
class OptionEditItem;
class ProcessButton;

/// What the debt and loan forms share: their value rows and the sheets
/// behind them. Each sheet closes itself on a choice before the callback,
/// and the callback is dropped when `context` is gone.
namespace DebtFormSheets {

/// The frame of a debt form: the app bar, a scroll area holding a column
/// of rows at most 640 wide, and the Save button below it.
struct Frame
{
    QWidget* holder = nullptr;
    QVBoxLayout* rows = nullptr;
    ProcessButton* save = nullptr;
};
/// Lays the frame out on `page`; a close mark instead of the back arrow
/// with `closeIcon` (the form may be a dialog).
Frame buildFrame(QWidget* page, const QString& title, bool closeIcon, const QString& saveText,
                 std::function<void()> onSave);
/// An amount row of at most `limit` characters with the empty-amount hint;
/// its Next key calls `onNext`.
OptionEditItem* buildMoneyItem(const QString& title, int limit, QWidget* parent,
                               std::function<void()> onNext);
/// The remark row of at most `limit` characters; its Done key calls `onDone`.
OptionEditItem* buildRemarkItem(int limit, QWidget* parent, std::function<void()> onDone);
/// The images row: `indicatorHolder` receives the place of the panel's indicator.
ListTileWithLongTrailing* buildImageRow(const QString& title, QWidget* parent, QWidget** indicatorHolder,
                                        std::function<void()> onTap);
/// The book row: a tap opens the book chooser on the book `currentBookId`
/// answers then.
ListTileWithLongTrailing* buildBookRow(QWidget* page, QWidget* parent, std::function<qint64()> currentBookId,
                                       std::function<void(const Book&)> onChosen);
/// Lets a row's hint give way to its trailing value.
void keepTrailingVisible(ListTileWithLongTrailing* row);
/// An account row with its hint: a tap opens the account chooser.
ListTileWithLongTrailing* buildAccountRow(const QString& title, const QString& hint, QWidget* page,
                                          QWidget* parent,
                                          std::function<void(const std::optional<Asset>&)> onChosen);
/// A date row: a tap opens the date sheet with what `params` answers then.
ListTileWithLongTrailing* buildDateRow(const QString& title, QWidget* page, QWidget* parent,
                                       std::function<DatePickerParams()> params,
                                       std::function<void(const QDateTime&)> onChosen);
/// Puts the panel's current indicator into the holder.
void refreshImageIndicator(QWidget* holder, const ImagePanelWidget* panel, QWidget* context);
/// Takes the focus from the field of `page` that has it.
void hideSoftKeyboard(QWidget* page);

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
