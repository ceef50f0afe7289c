#pragma once

#include "model/repeat_config.h"
#include "ui/cycle/repeattask/widget/repeat_picker_state.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace zv {

class RepeatChipGrid;
class RepeatChoiceChip;
class RepeatWheelBox;
class SheetTitleWidget;

/// The sheet in which the user picks the repetition rule of a recurring
/// bill: the kind (daily, weekly, monthly, yearly, every N days) and its
/// values, in the format `getRepeatDescription` reads. The choices live in a
/// `RepeatPickerState` for as long as the sheet is open; Confirm checks them
/// (a toast when the kind needs values and has none), hands the kind and
/// the sorted values to `onConfirm` and closes the sheet. Closing it any
/// other way hands back nothing.
class RepeatTaskRepeatPicker final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatTaskRepeatPicker)

public:
    using OnConfirm = std::function<void(const QString& type, const std::optional<QStringList>& values)>;

    static constexpr int kWheelHeight = 120;
    static constexpr int kStepWheelWidth = 120;
    static constexpr int kDateWheelWidth = 56;

    RepeatTaskRepeatPicker(const std::optional<RepeatConfig>& rule, OnConfirm onConfirm,
                           QWidget* parent = nullptr);

    /// The hint under the kind chips (`_getHint`).
    static QString hintFor(const QString& type);
    /// The further hint under the controls (`_getAppendHint`); empty but for
    /// the monthly kind.
    static QString appendHintFor(const QString& type);
    /// "Maximum of 10 can be added".
    static QString maxValuesText();

    const RepeatPickerState& state() const { return m_state; }
    SheetTitleWidget* titleWidget() const { return m_title; }
    /// In the order of RepeatPickerState::kinds().
    QList<RepeatChoiceChip*> kindChips() const { return m_kindChips; }
    QLabel* hintLabel() const { return m_hint; }
    QLabel* appendHintLabel() const { return m_appendHint; }
    /// The controls of the selected kind; only those of that kind exist.
    QList<RepeatChoiceChip*> weekChips() const { return m_weekChips; }
    RepeatChipGrid* monthGrid() const { return m_monthGrid; }
    /// None while no date of the year is chosen.
    RepeatChipGrid* yearValueGrid() const { return m_yearValues; }
    RepeatWheelBox* yearMonthWheel() const { return m_yearMonth; }
    RepeatWheelBox* yearDayWheel() const { return m_yearDay; }
    QAbstractButton* yearAddButton() const { return m_yearAdd; }
    RepeatWheelBox* stepWheel() const { return m_step; }

    void selectType(const QString& type);
    /// Confirm (`_onConfirm`): false when refused.
    bool confirm();

private:
    void showKind();
    void refreshSelection();
    void clearControls();
    QWidget* buildDayControls();
    QWidget* buildWeekControls();
    QWidget* buildMonthControls();
    QWidget* buildYearControls();
    QWidget* buildStepControls();
    void rebuildYearValues();
    void onMonthCell(int day);
    void onYearAdd();

    RepeatPickerState m_state;
    OnConfirm m_onConfirm;
    SheetTitleWidget* m_title = nullptr;
    QList<RepeatChoiceChip*> m_kindChips;
    QLabel* m_hint = nullptr;
    QLabel* m_appendHint = nullptr;
    QVBoxLayout* m_controlsHost = nullptr;
    QWidget* m_controls = nullptr;
    QList<RepeatChoiceChip*> m_weekChips;
    RepeatChipGrid* m_monthGrid = nullptr;
    QVBoxLayout* m_yearColumn = nullptr;
    RepeatChipGrid* m_yearValues = nullptr;
    RepeatWheelBox* m_yearMonth = nullptr;
    RepeatWheelBox* m_yearDay = nullptr;
    QAbstractButton* m_yearAdd = nullptr;
    RepeatWheelBox* m_step = nullptr;
};

} // namespace zv
