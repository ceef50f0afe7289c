#pragma once

#include "ui/kit/corner_radii.h"

#include <QColor>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

/// A tappable surface for rows and cards: an optional fill inside its
/// corners, a light shade while pressed, and its action on a click released
/// inside. Clicks on child buttons stay with those buttons.
class TapCard : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TapCard)

public:
    explicit TapCard(QWidget* parent = nullptr);

    /// None: no fill of its own.
    void setFill(std::optional<QColor> color);
    std::optional<QColor> fill() const { return m_fill; }
    void setCorners(const CornerRadii& corners);
    CornerRadii corners() const { return m_corners; }

    void setOnTap(std::function<void()> onTap);
    /// What a click does.
    void tap();
    bool isPressed() const { return m_pressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::optional<QColor> m_fill;
    CornerRadii m_corners;
    std::function<void()> m_onTap;
    bool m_pressed = false;
};

} // namespace zv
