/*
 * Puts a builder's widget into one of two modal overlays, picked by the window's size or by
 * option. Both paths keep the same order: create the overlay, attach it to the context, call the
 * builder with the overlay, then hand over the content and open. The coroutine waits on the
 * overlay that the plain function returns, and closing starts from a widget inside and goes up to
 * its enclosing overlay.
 */
#include "ui/kit/show_sheet.h"

#include "core/responsive.h"
#include "ui/kit/bottom_sheet_overlay.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/zv_dialog_react.h"

#include <QWidget>

namespace zv {

ModalOverlay* openSheet(QWidget* context, const SheetBuilder& builder, const SheetOptions& options)
{
    if (!context || !builder)
        return nullptr;
    // The whole window decides, not the context's own size: a narrow panel in a wide window still
    // gets the dialog.
    const QSizeF window = context->window()->size();
    if (options.showAsDialog || Responsive::isDesktop(window)) {
        auto* overlay = new DialogOverlay(true);
        overlay->attach(context);
        QWidget* content = builder(overlay);
        if (!content) {
            // The overlay is already attached at this point, so it has to be closed before null is
            // returned.
            overlay->close();
            return nullptr;
        }
        ZVDialogReact::Params params;
        params.content = content;
        params.contentPadding = QMargins();
        params.withCancel = true;
        params.withConfirm = true;
        params.fillHeight = options.isFullHeight;
        overlay->setBody(new ZVDialogReact(std::move(params)));
        overlay->open(context);
        return overlay;
    }
    auto* overlay = new BottomSheetOverlay(options.isFullHeight, options.backgroundColor);
    overlay->attach(context);
    QWidget* content = builder(overlay);
    if (!content) {
        overlay->close();
        return nullptr;
    }
    overlay->setContent(content);
    overlay->open(context);
    return overlay;
}

QCoro::Task<void> showSheet(QWidget* context, SheetBuilder builder, SheetOptions options)
{
    co_await ModalOverlay::waitClosed(openSheet(context, builder, options));
}

bool closeSheet(const QWidget* widget)
{
    ModalOverlay* overlay = ModalOverlay::enclosing(widget);
    // An overlay that is closed already counts as none, so true means that this very call closed
    // it.
    if (!overlay || overlay->isClosed())
        return false;
    overlay->close();
    return true;
}

} // namespace zv
