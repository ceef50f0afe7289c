/*
 * Stacks a title, one row per choice and a cancel row in a plain widget, then gives it to a new
 * overlay and opens that. A row closes the overlay before it runs its choice's action.
 */
#include "ui/kit/simple_choice_dialog.h"

#include "ui/kit/dialog_overlay.h"
#include "ui/kit/zv_simple_dialog_option.h"
#include "ui/kit/zv_simple_dialog_option_cancel.h"
#include "ui/kit/zv_simple_dialog_title.h"

#include <QPointer>
#include <QVBoxLayout>

namespace zv {

DialogOverlay* showSimpleChoiceDialog(QWidget* context, const QString& title,
                                      const std::optional<QString>& subTitle, QList<SimpleChoice> choices)
{
    auto* overlay = new DialogOverlay(true);
    overlay->attach(context);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ZVSimpleDialogTitle(title, subTitle, body));
    // Turns null once the overlay is destroyed, so a later press skips the close and still runs
    // its action.
    QPointer<DialogOverlay> guard(overlay);
    for (SimpleChoice& choice : choices) {
        // Just the callback is moved out of the list's own copy; the text and style are still read
        // below.
        auto action = [guard, onPressed = std::move(choice.onPressed)] {
            if (guard)
                guard->close();
            if (onPressed)
                onPressed();
        };
        column->addWidget(new ZVSimpleDialogOption(choice.text, action, true, choice.textStyle, body));
    }
    column->addWidget(new ZVSimpleDialogOptionCancel(body));
    overlay->setBody(body);
    overlay->open(context);
    return overlay;
}

} // namespace zv
