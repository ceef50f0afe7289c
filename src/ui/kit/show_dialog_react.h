#pragma once

#include <QColor>
#include <QCoroTask>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class DialogOverlay;

/// The choices of a message dialog beyond its title and message.
struct DialogReactOptions
{
    bool barrierDismissible = true;
    std::function<void()> cancelCallback{};
    std::function<void()> confirmCallback{};
    std::optional<QString> confirmText{};
    /// The message as a view (wins over the text); the dialog takes ownership.
    QWidget* messageWidget = nullptr;
    /// The confirm button's colour.
    std::optional<QColor> themeColor{};
    bool withCancel = true;
};

/// Opens a modal message dialog (a `ZVDialogReact` with its confirm button)
/// over the window of `context` and returns it.
DialogOverlay* openDialogReact(QWidget* context, const QString& title, const QString& message,
                               DialogReactOptions options = {});
/// `openDialogReact`, completing once the dialog has closed.
QCoro::Task<void> showDialogReact(QWidget* context, QString title, QString message,
                                  DialogReactOptions options = {});

} // namespace zv
