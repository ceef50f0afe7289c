#pragma once

#include <QColor>
#include <QWidget>

namespace zv {

/// A rounded bar filled to a share in one colour, on a track of that colour
/// at 10%.
class BudgetProgressBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetProgressBar)

public:
    BudgetProgressBar(double progress, QColor color, int height, QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress;
    QColor m_color;
};

} // namespace zv
