/*
 * Opens a confirm dialog inside a `DialogOverlay`, either returning the overlay at once or waiting
 * until it is closed. The awaiting form builds on the other and returns no result, so the choice
 * reaches the caller through the confirm and cancel callbacks.
 */
#include "ui/kit/show_dialog_react.h"

#include "ui/kit/dialog_overlay.h"
#include "ui/kit/zv_dialog_react.h"

namespace zv {

DialogOverlay* openDialogReact(QWidget* context, const QString& title, const QString& message,
                               DialogReactOptions options)
{
    ZVDialogReact::Params params;
    params.title = title;
    params.message = message;
    params.messageWidget = options.messageWidget;
    params.confirmText = options.confirmText;
    params.confirmColor = options.themeColor;
    params.onConfirm = std::move(options.confirmCallback);
    params.onCancel = std::move(options.cancelCallback);
    params.withCancel = options.withCancel;
    params.withConfirm = true;
    auto* overlay = new DialogOverlay(options.barrierDismissible);
    overlay->attach(context);
    overlay->setBody(new ZVDialogReact(std::move(params)));
    overlay->open(context);
    return overlay;
}

// Title and message are taken by value because a coroutine's frame keeps its own copies, whereas
// references could dangle once it suspends.
QCoro::Task<void> showDialogReact(QWidget* context, QString title, QString message,
                                  DialogReactOptions options)
{
    co_await ModalOverlay::waitClosed(openDialogReact(context, title, message, std::move(options)));
}

} // namespace zv
