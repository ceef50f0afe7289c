#pragma once

#include <QColor>
#include <QCoroTask>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

class ModalOverlay;

/// How `showSheet` presents its content.
struct SheetOptions
{
    /// The bottom panel's colour (the theme's sheet colour when none).
    std::optional<QColor> backgroundColor{};
    /// Dragging a sheet is not offered on the desktop; kept for callers.
    bool enableDrag = true;
    /// The bottom panel takes its content's height within 40%..80% of the window.
    bool isFullHeight = false;
    /// A dialog on any window width.
    bool showAsDialog = false;
};

/// Makes the sheet's content; `context` is the sheet itself, so the content
/// can close it with `closeSheet` and find the page stack.
using SheetBuilder = std::function<QWidget*(QWidget* context)>;

/// Shows the builder's content as a sheet over the window of `context`: a
/// modal `ZVDialogReact` dialog (content only, no padding) when the window
/// is at least 1100 wide or `showAsDialog` is set, else a bottom panel over
/// a dimmed barrier; a tap on the barrier closes either. Returns the sheet,
/// or null when the builder made nothing.
ModalOverlay* openSheet(QWidget* context, const SheetBuilder& builder, const SheetOptions& options = {});
/// `openSheet`, completing once the sheet has closed.
QCoro::Task<void> showSheet(QWidget* context, SheetBuilder builder, SheetOptions options = {});
/// Closes the sheet or dialog that holds `widget`; false when none does.
bool closeSheet(const QWidget* widget);

} // namespace zv
