/*
 * Sets up the general option row as a cancel row: the base class gets label and style, and a click
 * closes the sheet around it.
 */
#include "ui/kit/zv_simple_dialog_option_cancel.h"

#include "i18n/s.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

namespace zv {

// Colour and size come from different theme styles, read once at construction.
ZVSimpleDialogOptionCancel::ZVSimpleDialogOptionCancel(QWidget* parent)
    : ZVSimpleDialogOption(S::common_cancel(), {}, false,
                           TextStyle{ThemeHelper::currentTheme().bodySmall.color,
                                     ThemeHelper::currentTheme().bodyMedium.size, QFont::Normal},
                           parent)
{
    setObjectName(QStringLiteral("ZVSimpleDialogOptionCancel"));
    connect(this, &QAbstractButton::clicked, this, [this] { closeSheet(this); });
}

} // namespace zv
