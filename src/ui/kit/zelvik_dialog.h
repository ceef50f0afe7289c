#pragma once

#include "ui/kit/text_field_alert_content.h"

#include <QCoroTask>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class DialogOverlay;
class LoadingDialog;

/// Opens the dialog that asks for one value (an amount, a limit, a name, a
/// typed-back code) over the window of `context` and returns it.
DialogOverlay* openTextFieldAlertDialog(QWidget* context, const std::optional<QString>& title,
                                        const QString& initialText, const QString& hint,
                                        std::function<void(const QString&)> onConfirm,
                                        TextFieldAlertOptions options = {});
/// `openTextFieldAlertDialog`, completing once the dialog has closed.
QCoro::Task<void> showTextFieldAlertDialog(QWidget* context, std::optional<QString> title,
                                           QString initialText, QString hint,
                                           std::function<void(const QString&)> onConfirm,
                                           TextFieldAlertOptions options = {});

/// Covers the window with a `LoadingDialog` and returns at once; the caller
/// closes it when its work ends (and, when the user may dismiss it, keeps
/// a flag that `onCancel` clears so it does not close it twice).
LoadingDialog* showLoadingDialog(QWidget* context, std::function<void()> onCancel = {},
                                 bool cancelOnTouchOutSide = true);

} // namespace zv
