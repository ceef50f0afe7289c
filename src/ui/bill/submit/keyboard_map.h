#pragma once

#include <QString>
#include <optional>

class QKeyEvent;

namespace zv {

/// Which keypad key a computer key stands for. The numeric pad's keys and
/// the main keyboard's digits, "+", "-" and "." map alike; the numeric
/// pad's "=" is plus (the keypad has no equals key), Enter saves and
/// Backspace and Delete delete. The ideographic full stop that Chinese
/// input gives for the period key is the decimal point, whether it comes
/// as a key's text or as a committed input-method text.
class KeyboardMap final
{
public:
    KeyboardMap() = delete;

    /// The keypad index of a key press (repeats included); none for a
    /// release, a key the keypad does not have, or a key held with Ctrl,
    /// Alt or Meta (those belong to shortcuts).
    static std::optional<int> indexOf(const QKeyEvent& event);
    /// The keypad index of a Qt key code; `keypad` is whether the key is on
    /// the numeric pad.
    static std::optional<int> indexOfKey(int key, bool keypad);
    /// The keypad index of a typed text that has no key code of its own
    /// (the ideographic full stop).
    static std::optional<int> indexOfText(const QString& text);

    static constexpr char16_t kIdeographicFullStop = 0x3002;
};

} // namespace zv
