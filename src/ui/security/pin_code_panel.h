#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// The keypad of the code setter: text keys 1-9 and 0 (18 pt, hint colour)
/// in rows of three, without a delete key. A tap hands the digit ("0" to
/// "9") to the key callback.
class PinCodePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinCodePanel)

public:
    explicit PinCodePanel(std::function<void(const QString&)> onKey, QWidget* parent = nullptr);
};

} // namespace zv
