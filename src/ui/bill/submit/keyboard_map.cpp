/*
 * Turns a key press into the index of a keypad key, or nothing when none fits. indexOf() drops
 * other events and shortcuts, then tries the key code and, only if that gives nothing, the typed
 * text.
 */
#include "ui/bill/submit/keyboard_map.h"

#include "ui/bill/submit/calculate_panel_state.h"

#include <QKeyEvent>

namespace zv {

std::optional<int> KeyboardMap::indexOf(const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress)
        return std::nullopt;
    // Shift is left out on purpose of this test, since many layouts need it to type "+".
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    if (const auto index = indexOfKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier)))
        return index;
    return indexOfText(event.text());
}

std::optional<int> KeyboardMap::indexOfKey(int key, bool keypad)
{
    using P = CalculatePanelState;
    switch (key) {
    case Qt::Key_0:
        return P::kZero;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        return key - Qt::Key_1;
    case Qt::Key_4:
    case Qt::Key_5:
    case Qt::Key_6:
        // Each row has four columns and its last key is no digit, so this row starts at index 4:
        // Key_5 gives 1 + 4 = 5, and Key_8 below gives 1 + 8 = 9.
        return key - Qt::Key_4 + 4;
    case Qt::Key_7:
    case Qt::Key_8:
    case Qt::Key_9:
        return key - Qt::Key_7 + 8;
    case Qt::Key_Plus:
        return P::kPlus;
    case Qt::Key_Equal:
        return keypad ? std::optional<int>(P::kPlus) : std::nullopt;
    case Qt::Key_Minus:
        return P::kMinus;
    case Qt::Key_Period:
        return P::kDecimal;
    case Qt::Key_Comma:
        // The numeric pad's decimal key reports a comma on some layouts.
        return keypad ? std::optional<int>(P::kDecimal) : std::nullopt;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        return P::kSave;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return P::kDelete;
    default:
        return std::nullopt;
    }
}

std::optional<int> KeyboardMap::indexOfText(const QString& text)
{
    // Catches a full stop from a Chinese layout, which matches no key code above; longer text is
    // ignored.
    if (text.size() == 1 && text.at(0).unicode() == kIdeographicFullStop)
        return CalculatePanelState::kDecimal;
    return std::nullopt;
}

} // namespace zv
