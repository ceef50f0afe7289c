#pragma once

#include "ui/kit/corner_radii.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace zv {

/// A surface with rounded corners that holds one widget edge to edge: the
/// card of a dialog, the panel of a bottom sheet. Its colour is read when
/// it paints, so a theme change shows at once.
class RoundedCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RoundedCard)

public:
    RoundedCard(const CornerRadii& corners, std::function<QColor()> color, QWidget* parent = nullptr);

    /// Takes ownership of the content, replacing any earlier one.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CornerRadii m_corners;
    std::function<QColor()> m_color;
    QWidget* m_content = nullptr;
};

} // namespace zv
