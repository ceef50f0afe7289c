/*
 * Free functions that build a dialog, open it over the window of `context` and hand it back. The
 * text field dialog comes in two forms: one returns the overlay at once, the other is a coroutine
 * that opens the same overlay and waits until it has closed.
 */
#include "ui/kit/zelvik_dialog.h"

#include "ui/kit/dialog_overlay.h"
#include "ui/kit/loading_dialog.h"

#include <QLineEdit>

namespace zv {

DialogOverlay* openTextFieldAlertDialog(QWidget* context, const std::optional<QString>& title,
                                        const QString& initialText, const QString& hint,
                                        std::function<void(const QString&)> onConfirm,
                                        TextFieldAlertOptions options)
{
    // `barrierDismissible` has to be read here, before `options` is moved into the content below.
    auto* overlay = new DialogOverlay(options.barrierDismissible);
    overlay->attach(context);
    auto* content =
        new TextFieldAlertContent(title, initialText, hint, std::move(onConfirm), std::move(options));
    overlay->setBody(content);
    overlay->open(context);
    // Comes after `open`, when the field is already part of the overlay on screen, so the user can
    // type at once.
    content->field()->setFocus();
    return overlay;
}

// The strings are taken by value because a coroutine keeps such parameters in its own frame, where
// they outlive the caller's temporaries while it is suspended.
QCoro::Task<void> showTextFieldAlertDialog(QWidget* context, std::optional<QString> title,
                                           QString initialText, QString hint,
                                           std::function<void(const QString&)> onConfirm,
                                           TextFieldAlertOptions options)
{
    co_await ModalOverlay::waitClosed(openTextFieldAlertDialog(context, title, initialText, hint,
                                                               std::move(onConfirm), std::move(options)));
}

LoadingDialog* showLoadingDialog(QWidget* context, std::function<void()> onCancel, bool cancelOnTouchOutSide)
{
    auto* dialog = new LoadingDialog(cancelOnTouchOutSide, std::move(onCancel));
    dialog->open(context);
    return dialog;
}

} // namespace zv
