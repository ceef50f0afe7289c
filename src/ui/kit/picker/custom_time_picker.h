#pragma once

#include "ui/kit/picker/wheel_picker_frame.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QKeyEvent;

namespace zv {

class NumberWheel;

/// Hour and minute wheels that also take the keyboard. The hour wheel sits
/// left of the middle with its numbers against the middle, the minute wheel
/// right of it; the focused wheel shows its value on a patch in the secondary
/// colour. The hour wheel takes the focus when the picker first shows and
/// nothing else in the window holds it.
///
/// Keys, while a wheel has the focus: Left/Right go between the wheels;
/// digits type the hour (below 24) or the minute (below 60), a third hour
/// digit going on to the minute; Enter calls onSubmit; Tab moves the focus
/// on; Up, Page Up and minus step one hour or minute back, Down, Page Down
/// and plus forward, on the full date-time, so the date moves across
/// midnight. Moving the focus clears what was typed. Every key event reaching
/// a wheel stops there, also the keys that do nothing.
///
/// Each change of a wheel sets the value to its own day at the wheels' hour
/// and minute, second 0, and calls onChanged.
class CustomTimePicker final : public WheelPickerFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomTimePicker)

public:
    static constexpr int kItemWidth = 120;
    static constexpr int kHourLimit = 24;
    static constexpr int kMinuteLimit = 60;

    /// The start value is read once; the picker keeps its own from then on.
    CustomTimePicker(const QDateTime& initTime, std::function<void(const QDateTime&)> onChanged,
                     std::function<void()> onSubmit, QWidget* parent = nullptr);

    QDateTime time() const { return m_date; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Field
    {
        Hour,
        Minute
    };

    void onInput(Field focused, const QKeyEvent& key);
    void checkInput(Field field, int digit);
    void step(Field field, int direction);
    void moveFocusTo(Field field);
    void clearBuffers();
    void onWheelChanged(Field field, int value);
    NumberWheel* wheel(Field field) const;

    QDateTime m_date;
    std::function<void(const QDateTime&)> m_onChanged;
    std::function<void()> m_onSubmit;
    NumberWheel* m_hour = nullptr;
    NumberWheel* m_minute = nullptr;
    QString m_hourBuffer;
    QString m_minuteBuffer;
    bool m_focusAsked = false;
};

/// The name screens place. The wheels take mouse, touch and pen drags
/// themselves, so nothing needs wrapping.
using CompatTimePicker = CustomTimePicker;

} // namespace zv
