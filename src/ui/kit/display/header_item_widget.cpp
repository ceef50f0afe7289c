/*
 * Stacks a caption over a value without gaps or margins, giving both the same alignment. The
 * caption may be cut when room is short, while the value is an ordinary label that shows its text
 * whole.
 */
#include "ui/kit/display/header_item_widget.h"

#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zv {

HeaderItemWidget::HeaderItemWidget(const QString& caption, const QString& value,
                                   std::optional<TextStyle> valueStyle, bool alignStart, QWidget* parent)
    : QWidget(parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    // AlignLeading is the left edge in left-to-right layouts and the right edge in right-to-left
    // ones.
    const Qt::Alignment align = (alignStart ? Qt::AlignLeading : Qt::AlignHCenter) | Qt::AlignVCenter;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // A caption longer than its cell (a narrow window, a long translation)
    // ends with "…" rather than losing letters at both edges.
    m_caption = new ElidedLabel(caption, this);
    m_caption->setAlignment(align);
    TextStyle captionStyle = theme.bodyMedium;
    // The caption takes its size from the medium style and only its colour from the small one.
    captionStyle.color = theme.bodySmall.color;
    applyTextStyle(m_caption, captionStyle);

    m_value = new PlainLabel(value, this);
    m_value->setAlignment(align);
    applyTextStyle(m_value, valueStyle.value_or(buildMoneyBoldText()));

    column->addWidget(m_caption);
    column->addWidget(m_value);
}

} // namespace zv
