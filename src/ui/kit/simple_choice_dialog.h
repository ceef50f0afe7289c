#pragma once

#include "ui/theme/theme_data.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class DialogOverlay;

/// One row of a simple choice dialog.
struct SimpleChoice
{
    QString text{};
    std::function<void()> onPressed{};
    std::optional<TextStyle> textStyle{};
};

/// Shows a simple choice dialog over the window of `context`: a
/// `ZVSimpleDialogTitle`, one `ZVSimpleDialogOption` per choice (each with a
/// divider; it closes the dialog, then acts) and
/// `ZVSimpleDialogOptionCancel`, on a card with corners of 12 and no
/// padding; a tap on the barrier closes it. Returns at once.
DialogOverlay* showSimpleChoiceDialog(QWidget* context, const QString& title,
                                      const std::optional<QString>& subTitle, QList<SimpleChoice> choices);

} // namespace zv
