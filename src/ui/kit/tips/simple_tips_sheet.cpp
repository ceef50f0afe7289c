/*
 * Builds a one-paragraph sheet entirely in its constructor. Header, text and optional button are
 * stacked in one column widget, and that column is handed to a scroll area which fills the sheet,
 * so everything scrolls together.
 */
#include "ui/kit/tips/simple_tips_sheet.h"

#include "ui/kit/kit_styles.h"
#include "ui/kit/sheet/content_scroll_area.h"
#include "ui/kit/tips/line_spaced_label.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

SimpleTipsSheet::SimpleTipsSheet(const QString& title, const QString& text,
                                 std::optional<QString> confirmText,
                                 std::function<void(QWidget* sheet)> onConfirm, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SimpleTipsSheet"));
    const ThemeData& t = ThemeHelper::currentTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new SimpleSheetHeaderWidget(title, std::nullopt, std::nullopt, content);
    column->addWidget(m_header);

    m_text = new LineSpacedLabel(text, kLineHeight, content);
    m_text->setObjectName(QStringLiteral("tipsText"));
    applyTextStyle(m_text, t.bodyMedium);
    // Only the text sits in the padded layout; the header and the button keep the full width of
    // the column.
    auto* textBox = new QVBoxLayout();
    textBox->setContentsMargins(16, 12, 16, 12);
    textBox->addWidget(m_text);
    column->addLayout(textBox);

    if (confirmText) {
        // The press hands the sheet itself to the callback. An empty `onConfirm` is allowed: the
        // button still shows, and pressing it does nothing.
        m_confirm = new SimpleSheetConfirmButtonWidget(
            *confirmText,
            [this, action = std::move(onConfirm)] {
                if (action)
                    action(this);
            },
            std::nullopt, content);
        m_confirm->setObjectName(QStringLiteral("tipsConfirmButton"));
        column->addWidget(m_confirm);
    }
    column->addSpacing(24);
    // Takes the spare height when the sheet is taller than its content, so the rows stay together
    // at the top.
    column->addStretch(1);

    auto* scroll = new ContentScrollArea(this);
    scroll->setContent(content);
    // A text taller than the sheet fades where it goes on.
    scroll->fadeEdges();
    outer->addWidget(scroll);
}

} // namespace zv
