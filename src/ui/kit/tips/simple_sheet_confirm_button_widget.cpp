/*
 * Wraps a common button so that it fills its row between side margins, with colours from the theme
 * or the caller. The caller's action is moved into the press handler, which checks that it is set
 * before running it.
 */
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"

#include "ui/kit/zv_button_common.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>

namespace zv {

SimpleSheetConfirmButtonWidget::SimpleSheetConfirmButtonWidget(const QString& text,
                                                               std::function<void()> onPressed,
                                                               std::optional<QColor> color, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleSheetConfirmButtonWidget"));
    const ThemeData& t = ThemeHelper::currentTheme();
    ZVButtonCommonOptions options;
    // A given colour replaces just the background; the text keeps the theme's button text colour,
    // so the two must contrast.
    options.bgColor = color.value_or(t.raisedButtonBackground);
    options.textColor = t.raisedButtonText;
    // Always pressable: an absent action makes the press do nothing.
    m_button = new ZVButtonCommon(
        text,
        [action = std::move(onPressed)] {
            if (action)
                action();
        },
        options, this);
    m_button->setObjectName(QStringLiteral("sheetButton"));
    // Expanding lets the button take the whole width between the margins, while Fixed holds its
    // height at the size hint.
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->addWidget(m_button);
}

} // namespace zv
