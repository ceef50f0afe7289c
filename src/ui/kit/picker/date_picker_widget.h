#pragma once

#include "ui/kit/picker/date_picker_state.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QStackedWidget;

namespace zv {

class CustomTimePicker;
class PickerCalendar;
class QuickDateChip;

/// The content of the sheet in which a screen asks for a date, or a date and
/// a time of day: a Cancel / title / Confirm header, a month calendar (date
/// mode) or the hour and minute wheels (time mode), and a row of quick chips
/// for today and the two days before, with a chip that switches the mode when
/// a time is asked for.
///
/// onConfirm receives the value on Confirm, on Enter in the wheels and,
/// without a time, at once on a date choice; onCancel is called on Cancel.
/// The picker never closes anything: the caller closes its sheet in both.
class DatePickerWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DatePickerWidget)

public:
    DatePickerWidget(const DatePickerParams& params, std::function<void(const QDateTime&)> onConfirm,
                     std::function<void()> onCancel, QWidget* parent = nullptr);

    QDateTime currentValue() const { return m_state.currentValue(); }
    DatePickerState::Mode mode() const { return m_state.mode(); }
    PickerCalendar* calendar() const { return m_calendar; }
    /// The wheels of the time mode; a new picker each time the mode opens.
    CustomTimePicker* timePicker() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildHeader();
    void buildCalendar();
    QWidget* buildQuickRow();
    void onChooseDate(DatePickerState::Outcome outcome);
    void onConfirm();
    void toggleMode();
    void showMode();
    void refresh();
    bool isSmallPhone() const;
    void placeFocus();

    DatePickerState m_state;
    bool m_showQuickDates = true;
    std::function<void(const QDateTime&)> m_onConfirm;
    std::function<void()> m_onCancel;

    QLabel* m_title = nullptr;
    QStackedWidget* m_pages = nullptr;
    PickerCalendar* m_calendar = nullptr;
    bool m_focusPlaced = false;
    QWidget* m_timePage = nullptr;
    QPointer<CustomTimePicker> m_timePicker;
    std::array<QuickDateChip*, 3> m_dayChips{};
    QuickDateChip* m_modeChip = nullptr;
};

} // namespace zv
