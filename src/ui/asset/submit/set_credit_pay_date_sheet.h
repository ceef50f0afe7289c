#pragma once

#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class ChooseDateSheet;
class SwitchButton;

/// The repayment-day sheet of a credit card: a fixed day of the month
/// (mode 0, "N") or a number of days after the statement day (mode 1,
/// "Nd"), chosen on a grid of the days 1 to 31. It opens on the given
/// text; changing the mode clears the highlighted day; a tap on a day
/// hands the text to the callback and closes the sheet.
class SetCreditPayDateSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetCreditPayDateSheet)

public:
    SetCreditPayDateSheet(const std::optional<QString>& payDate, std::function<void(const QString&)> onChosen,
                          QWidget* parent = nullptr);

    /// The mode and highlighted day a text opens on: "3d" (1, 3), "25" (0,
    /// 25), an empty or missing text (0, 0); an unreadable number gives 0.
    static std::pair<int, int> startOf(const std::optional<QString>& payDate);

    int mode() const { return m_mode; }
    int highlightedDay() const { return m_day; }
    SwitchButton* segment() const { return m_segment; }
    ChooseDateSheet* days() const { return m_days; }

    void setMode(int mode);
    /// A tap on a day.
    void tapDay(int day);

private:
    void rebuildDays();

    std::function<void(const QString&)> m_onChosen;
    int m_mode = 0;
    int m_day = 0;
    SwitchButton* m_segment = nullptr;
    ChooseDateSheet* m_days = nullptr;
};

} // namespace zv
