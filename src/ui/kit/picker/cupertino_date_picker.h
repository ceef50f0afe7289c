#pragma once

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

namespace zv {

class CustomDatePicker;
class ModalOverlay;

/// The content of the date wheel dialog: Cancel and Confirm over the year,
/// month and day wheels. Confirm hands the chosen date to the callback and
/// closes the dialog; Cancel only closes it.
class CupertinoDatePickerContent final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CupertinoDatePickerContent)

public:
    CupertinoDatePickerContent(const QDateTime& initial, std::function<void(const QDateTime&)> onChosen,
                               QWidget* parent = nullptr);

    QDateTime date() const { return m_date; }
    /// Turns the wheels to a date.
    void setDate(const QDateTime& date);
    void confirm();
    void cancel();

private:
    void buildWheels();

    QDateTime m_date;
    std::function<void(const QDateTime&)> m_onChosen;
    CustomDatePicker* m_wheels = nullptr;
};

/// A dismissible dialog with date wheels on `initial` (today when none). The
/// callback receives the chosen date on Confirm; Cancel, Escape or a tap
/// outside call nothing. Answers the dialog.
ModalOverlay* showCupertinoDatePicker(QWidget* context, const std::optional<QDateTime>& initial,
                                      std::function<void(const QDateTime&)> onChosen);

} // namespace zv
