#pragma once

#include <QWidget>

class QVariantAnimation;

namespace zv {

/// What the painted time charts share: a width-driven height from an aspect
/// ratio, the 150 ms linear move to new data, and touch by pointer and keys
/// (Left and Right step through the touchable items, Esc lets go, leaving
/// releases). Subclasses say what an item is and how a point touches one.
class TouchChartWidget : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TouchChartWidget)

public:
    static constexpr int kAnimationMs = 150;

    /// Whether a change is still moving.
    bool isAnimating() const;
    /// Touches the item at `index` as a pointer would (-1 releases).
    virtual void touch(int index) = 0;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    TouchChartWidget(const QString& objectName, double aspectRatio, QWidget* parent);

    /// How far the running move is, 1 when none runs.
    double progress() const;
    double lerp(double from, double to) const { return from + (to - from) * progress(); }
    void stopAnimation();
    void startAnimation();

    /// How many items the keys step through.
    virtual int touchableCount() const = 0;
    /// The touched item, -1 for none.
    virtual int currentTouch() const = 0;
    /// Touches what a pointer at `point` catches.
    virtual void touchAtPoint(const QPointF& point) = 0;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QVariantAnimation* m_animation = nullptr;
    double m_ratio;
};

} // namespace zv
