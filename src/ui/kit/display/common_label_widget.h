#pragma once

#include "ui/kit/display/boxed_text.h"

#include <optional>

namespace zv {

/// A text in white at size 10 on `color` (by default the theme's small body
/// text colour at 70 % opacity), one line cut with an ellipsis.
class CommonLabelWidget final : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CommonLabelWidget)

public:
    explicit CommonLabelWidget(const QString& text, std::optional<QColor> color = std::nullopt,
                               QWidget* parent = nullptr);

protected:
    Look look() const override;

private:
    std::optional<QColor> m_color;
};

} // namespace zv
