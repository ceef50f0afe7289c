#pragma once

#include "ui/kit/display/boxed_text.h"

namespace zv {

/// A tag in the theme's hint colour on that colour at 20 % opacity, tiny
/// text (or the default size with `normalSize`), with `rightMargin` after it.
class ZVLabelWidget final : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVLabelWidget)

public:
    explicit ZVLabelWidget(const QString& text, int rightMargin = 0, bool normalSize = false,
                           QWidget* parent = nullptr);

protected:
    Look look() const override;

private:
    int m_rightMargin;
    bool m_normalSize;
};

} // namespace zv
