#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace zv {

/// A looping vertical wheel of the integers from a minimum to a maximum, five
/// rows of 42 pixels with the chosen value on the middle row; after the
/// maximum comes the minimum again. It is turned by dragging with the mouse
/// (touch and pen arrive as mouse events), by the scroll wheel, or by
/// clicking a row above or below the middle; a drag settles on the nearest
/// row.
///
/// valueChanged reports every change of the middle value that the user makes
/// and every change made by jumpTo; setValue, the way a picker rebuilds the
/// wheel with a new value, glides without reporting. The reported value is
/// the wheel's value at once; the animation only catches the drawing up.
///
/// Numbers are zero-padded to the width of the maximum before they reach the
/// label function; without one the padded number is shown.
class NumberWheel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberWheel)

public:
    using LabelFunction = std::function<QString(const QString& paddedNumber)>;

    static constexpr int kItemHeight = 42;
    static constexpr int kVisibleItems = 5;
    static constexpr int kFontSize = 20;

    NumberWheel(int minValue, int maxValue, int value, int itemWidth, QWidget* parent = nullptr);

    int minValue() const { return m_min; }
    int maxValue() const { return m_max; }
    int value() const { return m_value; }

    /// New bounds (a day wheel after a change of month); the value is kept
    /// within them without a report.
    void setRange(int minValue, int maxValue);
    /// Shows another value, gliding the shorter way round; reports nothing.
    void setValue(int value);
    /// Glides to the value within the current lap (never across the seam
    /// between maximum and minimum) and reports it when it differs from the
    /// value shown before.
    void jumpTo(int value);

    void setLabelFunction(LabelFunction label);
    /// The padded number as the label function receives it ("07" when the
    /// maximum is 59).
    QString paddedText(int value) const;
    /// The text drawn for a value.
    QString label(int value) const;

    /// Horizontal placement of the labels in the wheel (centred by default).
    void setItemAlignment(Qt::Alignment alignment);
    /// While the wheel has the keyboard focus, draw its middle value on a
    /// small patch in the secondary colour so the user sees where keys go.
    void setFocusDecoration(bool on);
    bool hasFocusDecoration() const { return m_focusDecoration; }

    /// Moves the keyboard focus on to the next control of the window's focus
    /// chain; answers whether the focus left this wheel.
    bool focusNextControl();

    /// The drawn position in rows along the endless strip (tests).
    double position() const { return m_position; }
    bool isGliding() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int count() const { return m_max - m_min + 1; }
    /// The value on row `index` of the endless strip.
    int valueAt(qint64 index) const;
    qint64 centredIndex() const;
    /// Turns the wheel by whole rows from its settled row and reports.
    void stepBy(qint64 rows);
    void glideTo(double position);
    void stopGlide();
    void reportIfChanged(int value);

    int m_min;
    int m_max;
    int m_value;
    double m_position = 0;
    LabelFunction m_label;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    bool m_focusDecoration = false;

    QVariantAnimation* m_glide = nullptr;
    bool m_pressed = false;
    bool m_dragging = false;
    double m_pressY = 0;
    double m_pressPosition = 0;
    int m_wheelRemainder = 0;
};

} // namespace zv
