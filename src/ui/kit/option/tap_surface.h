#pragma once

#include "ui/kit/corner_radii.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace zv {

/// The surface of a row: a fill (by default the theme's card colour) inside
/// its corners, an optional bottom line in the divider colour, and, with a
/// tap action, a press shade and the action on a click released inside.
/// Children are not clipped: rows keep their content inside the corners by
/// their insets.
class TapSurface : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapSurface)

public:
    static constexpr int kColorAnimationMs = 200;

    explicit TapSurface(QWidget* parent = nullptr);

    /// None: the theme's card colour at every paint.
    void setFill(std::optional<QColor> color);
    QColor fill() const;
    void setCorners(const CornerRadii& corners);
    CornerRadii corners() const { return m_corners; }
    /// A bottom line of this width in the divider colour; 0 for none.
    void setBottomLine(double width);
    double bottomLine() const { return m_bottomLine; }
    /// Fill changes then blend over 200 ms instead of at once.
    void setAnimatesFill(bool on) { m_animates = on; }

    void setOnTap(std::function<void()> onTap);
    bool hasTap() const { return bool(m_onTap); }
    /// What a click does.
    void tap();
    bool isPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    /// Called for a click released inside that no tap action takes.
    virtual void clickedWithoutTap() {}

private:
    std::optional<QColor> m_fill;
    std::optional<QColor> m_shownFill;
    CornerRadii m_corners;
    double m_bottomLine = 0;
    bool m_animates = false;
    bool m_pressed = false;
    std::function<void()> m_onTap;
    QVariantAnimation* m_fillAnimation = nullptr;
};

} // namespace zv
