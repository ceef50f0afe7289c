#pragma once

#include <QString>
#include <QWidget>

namespace zv {

class NumberWheel;

/// A `NumberWheel` of plain numbers (no leading zeros) shown through a box
/// of a given height, its middle row on a band in the canvas colour. With
/// the keyboard focus it takes typed digits as the kit's wheel pickers do:
/// digits build a number up to the width of the maximum and start again
/// when it would exceed the maximum; Up and Down step, round the ends.
class RepeatWheelBox final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatWheelBox)

public:
    RepeatWheelBox(int minValue, int maxValue, int value, int width, int height, QWidget* parent = nullptr);

    NumberWheel* wheel() const { return m_wheel; }
    int value() const;

Q_SIGNALS:
    /// Every change the user makes (turning, typing, stepping).
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typeDigit(int digit);
    void step(int direction);

    NumberWheel* m_wheel = nullptr;
    QString m_typed;
};

} // namespace zv
