#pragma once

// Header-only: it uses the ui layer, so only tests of ui and above include it.

#include "ui/kit/dialog_overlay.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/text_field_alert_content.h"
#include "ui/kit/zv_dialog_react.h"

namespace zv::test {

/// The kit dialog on top of the window of `context`; null when the top layer is none or another kind.
inline ZVDialogReact* topReactDialog(QWidget* context)
{
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(context));
    return overlay ? overlay->findChild<ZVDialogReact*>() : nullptr;
}

/// The text-field dialog (the typed-back code) on top of the window of `context`.
inline TextFieldAlertContent* topCodeDialog(QWidget* context)
{
    auto* overlay = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(context));
    return overlay ? overlay->findChild<TextFieldAlertContent*>() : nullptr;
}

} // namespace zv::test
