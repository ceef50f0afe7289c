#pragma once

#include "ui/bill/submit/calculate_panel_state.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class QKeyEvent;

namespace zv {

class InputCell;

/// The bill editor's amount keypad: sixteen keys in four columns (digits,
/// delete, minus, plus, "再记" to save and start another bill, the decimal
/// point and Save). Its logic is `CalculatePanelState`; the keypad only
/// draws it and feeds it taps and, through `onKeyboardInput`, the keys the
/// editor forwards. It has no display of its own: the editor shows the text.
class CalculatePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalculatePanel)

public:
    struct Params
    {
        CalculatePanelState::Params state{};
        /// Colours the Save key.
        int billType = 0;
    };

    explicit CalculatePanel(Params params, QWidget* parent = nullptr);

    CalculatePanelState& state() { return m_state; }
    const CalculatePanelState& state() const { return m_state; }
    /// A key event forwarded by the editor; true when the keypad took it.
    bool onKeyboardInput(const QKeyEvent& event);
    /// Text committed by an input method; true when the keypad took it.
    bool onInputMethodText(const QString& text);
    /// Sets the text without any callback.
    void setInputText(const QString& text) { m_state.setInputText(text); }
    void setBillType(int billType);
    void setShowMore(bool on);

    InputCell* cell(int index) const { return m_cells.value(index); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    InputCell* makeCell(int index);

    CalculatePanelState m_state;
    int m_billType = 0;
    QGridLayout* m_grid = nullptr;
    QList<InputCell*> m_cells;
};

} // namespace zv
