#pragma once

#include "ui/kit/display/boxed_text.h"

#include <QColor>
#include <QMargins>
#include <optional>

namespace zv {

/// The small label of asset rows ("Hidden", "Not Included", …): 10-pt text
/// in its colour on the same colour at 12 % (35 % in a dark theme), 3 by 1
/// inside, corners 2. The outer margin defaults to 2 at the left and right.
class BaseAssetLabelWidget : public BoxedText
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseAssetLabelWidget)

public:
    static constexpr int kDefaultSideMargin = 2;

    /// The look of a label of this colour in a light or dark theme.
    static Look buildContent(const QColor& color, bool dark, const QMargins& margin);

    QColor color() const { return m_color; }
    QMargins margin() const { return m_margin; }

protected:
    BaseAssetLabelWidget(const QString& text, const QColor& color, std::optional<QMargins> margin,
                         QWidget* parent);
    /// For a label whose colour follows the theme: asked at every paint.
    BaseAssetLabelWidget(const QString& text, std::optional<QMargins> margin, QWidget* parent);

    virtual QColor currentColor() const { return m_color; }
    Look look() const override;

private:
    QColor m_color;
    QMargins m_margin;
};

} // namespace zv
