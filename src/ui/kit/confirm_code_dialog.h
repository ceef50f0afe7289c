#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class DialogOverlay;

/// Asks the user to type back a random four-digit code (1000..9999) shown
/// in the message before a destructive operation, and returns at once. The
/// message is `msgPrefix`, the warning sentence and the code, run together;
/// the title `title` or "Warning". The exact code (no trimming) closes the
/// dialog and then runs `onConfirmed`; anything else shows "Incorrect
/// confirmation code!", empties the field and keeps the dialog for another
/// try. Cancel closes it without calling back; the barrier does not.
DialogOverlay* showConfirmCodeDialog(QWidget* context, std::function<void()> onConfirmed,
                                     const std::optional<QString>& msgPrefix = std::nullopt,
                                     const std::optional<QString>& title = std::nullopt);

/// The code source (tests fix it); the default draws uniformly from 1000..9999.
void setConfirmCodeSource(std::function<int()> source);

} // namespace zv
