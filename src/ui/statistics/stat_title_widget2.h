#pragma once

#include <QWidget>

namespace zv {

class DatePickerTitleWidget;
class StatPageState;

/// The Monthly / Annual switch in the statistics page's title: it shows the
/// page's period and applies a pick at once (no time guard), with one reload.
class StatTitleWidget2 final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatTitleWidget2)

public:
    explicit StatTitleWidget2(StatPageState& state, QWidget* parent = nullptr);

    /// Sets the period (month -1: the whole year) and asks for a reload.
    void change(int year, int month);
    DatePickerTitleWidget* picker() const { return m_picker; }

private:
    void rebuild();

    StatPageState& m_state;
    DatePickerTitleWidget* m_picker = nullptr;
};

} // namespace zv
