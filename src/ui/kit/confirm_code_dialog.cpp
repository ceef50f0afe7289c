/*
 * Builds a text field dialog whose message holds a freshly drawn code and checks each confirm
 * against it. The code is fixed when the dialog opens, so a wrong try does not change it.
 */
#include "ui/kit/confirm_code_dialog.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>

namespace zv {

namespace {

int drawCode()
{
    // bounded(9000) gives 0 to 8999, so the sum has four digits and never a leading zero.
    return int(QRandomGenerator::global()->bounded(9000)) + 1000;
}

std::function<int()>& codeSource()
{
    static std::function<int()> source = drawCode;
    return source;
}

} // namespace

void setConfirmCodeSource(std::function<int()> source)
{
    // An empty function brings back the random draw, so codeSource can be called without a check.
    codeSource() = source ? std::move(source) : std::function<int()>(drawCode);
}

DialogOverlay* showConfirmCodeDialog(QWidget* context, std::function<void()> onConfirmed,
                                     const std::optional<QString>& msgPrefix,
                                     const std::optional<QString>& title)
{
    const QString code = QString::number(codeSource()());
    auto* field = new QLineEdit;
    field->setAlignment(Qt::AlignCenter);
    field->setInputMethodHints(Qt::ImhDigitsOnly);
    QPointer<QLineEdit> guard(field);
    // The confirm callback needs the overlay, which exists only after the open call returns. It
    // therefore shares this holder, filled in by the assignment below; the QPointer inside turns
    // null once the overlay is destroyed.
    auto dialog = std::make_shared<QPointer<DialogOverlay>>();

    TextFieldAlertOptions options;
    options.barrierDismissible = false;
    options.confirmColor = ThemeHelper::currentTheme().scheme.error;
    // Leaves closing to the callback, which is what lets a wrong code keep the dialog open.
    options.keepDialogIfConfirm = true;
    options.keyboardType = Qt::ImhDigitsOnly;
    options.message =
        msgPrefix.value_or(QString()) + S::clear_book_confirm_msg() + S::common_money_space() + code;
    options.textField = field;

    *dialog = openTextFieldAlertDialog(
        context, title.value_or(S::common_warning()), QString(), QString(),
        [code, guard, dialog, onConfirmed = std::move(onConfirmed)](const QString& typed) {
            if (typed != code) {
                toast(S::error_confirm_code_wrong());
                if (guard)
                    guard->clear();
                return;
            }
            if (DialogOverlay* d = dialog->data()) {
                if (d->isClosed())
                    return; // a second confirm while it closes
                d->close();
            }
            if (onConfirmed)
                onConfirmed();
        },
        std::move(options));
    return *dialog;
}

} // namespace zv
