#pragma once

#include "ui/kit/display/boxed_text.h"

namespace zv {

/// A text on a coloured box (corner radius 2, inset 3 at the sides and 1
/// above and below), inside an optional margin.
class ColoredLabel final : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColoredLabel)

public:
    ColoredLabel(const QString& text, const QColor& bgColor, const QColor& textColor,
                 const QMargins& margin = {}, int fontSize = 10, QWidget* parent = nullptr);

protected:
    Look look() const override { return m_look; }

private:
    Look m_look;
};

} // namespace zv
