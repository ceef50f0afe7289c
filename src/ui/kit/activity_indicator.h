#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace zv {

/// The spinning busy indicator: an arc turning once a second in its colour.
class ActivityIndicator final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityIndicator)

public:
    explicit ActivityIndicator(int size = 20, const QColor& color = QColor(), QWidget* parent = nullptr);

    /// An invalid colour follows the theme's secondary colour.
    void setColor(const QColor& color);
    QColor color() const;
    void setStrokeWidth(double width);

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int m_size;
    QColor m_color;
    double m_stroke = 2;
    double m_angle = 0;
    QVariantAnimation* m_spin = nullptr;
};

} // namespace zv
