#pragma once

#include "ui/kit/display/boxed_text.h"

namespace zv {

/// A text at size 10 in `color` inside a 0.5-wide outline of the same colour,
/// one line cut with an ellipsis.
class OutlineBadgeWidget final : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OutlineBadgeWidget)

public:
    static constexpr QRgb kDefaultColor = 0xFFF4673C;

    explicit OutlineBadgeWidget(const QString& text, const QColor& color = QColor::fromRgba(kDefaultColor),
                                QWidget* parent = nullptr);

protected:
    Look look() const override { return m_look; }

private:
    Look m_look;
};

} // namespace zv
