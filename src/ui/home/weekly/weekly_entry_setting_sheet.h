#pragma once

#include <QWidget>
#include <functional>
#include <utility>

class QLabel;

namespace zv {

class SwitchButton;
class ZVSecondaryButton;

/// What the weekly card shows: the display (none, this week, the last seven
/// days) and, while shown, the data (expense, income, balance). Choosing
/// only changes the selection; Confirm hands the resulting code over and
/// leaves closing to the caller.
class WeeklyEntrySettingSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WeeklyEntrySettingSheet)

public:
    using OnConfirm = std::function<void(int code)>;

    WeeklyEntrySettingSheet(int code, OnConfirm onConfirm, QWidget* parent = nullptr);

    /// (display, data) of a code; a code outside the table gives (0, 0).
    static std::pair<int, int> selectionOf(int code);
    /// The code of a selection; display 0 gives -1.
    static int codeOf(int display, int data);

    int display() const { return m_display; }
    int dataType() const { return m_data; }
    SwitchButton* displaySwitch() const { return m_displaySwitch; }
    SwitchButton* dataSwitch() const { return m_dataSwitch; }
    QWidget* dataRow() const { return m_dataRow; }
    QLabel* hideHint() const { return m_hideHint; }
    ZVSecondaryButton* confirmButton() const { return m_confirm; }

private:
    void refresh();

    OnConfirm m_onConfirm;
    int m_display = 0;
    int m_data = 0;
    QWidget* m_dataRow = nullptr;
    SwitchButton* m_dataSwitch = nullptr;
    SwitchButton* m_displaySwitch = nullptr;
    QLabel* m_hideHint = nullptr;
    ZVSecondaryButton* m_confirm = nullptr;
};

} // namespace zv
