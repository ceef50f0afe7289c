#pragma once

#include <QWidget>

class QHBoxLayout;

namespace zv {

class NumberWheel;

/// The common face of the wheel pickers: a box five wheel rows high with a
/// band in the canvas colour across its middle row, marking the chosen
/// values, and the wheels side by side in the middle over it.
class WheelPickerFrame : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WheelPickerFrame)

protected:
    explicit WheelPickerFrame(QWidget* parent = nullptr);

    /// Places a wheel to the right of those added before.
    void addWheel(NumberWheel* wheel);

    void paintEvent(QPaintEvent* event) override;

private:
    QHBoxLayout* m_row = nullptr;
};

} // namespace zv
