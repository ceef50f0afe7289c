#pragma once

#include "ui/security/local_auth_code_set_state.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class ModalOverlay;
class PinEntryBoxes;

/// The code setter: the step title, the mismatch line in the error colour,
/// the entry display and the keypad `PinCodePanel`. The completion callback
/// receives the code (four digits) after two equal entries. Digits may also
/// be typed on the keyboard; none can be removed.
class LocalAuthCodeSetWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalAuthCodeSetWidget)

public:
    static constexpr int kKeypadWidth = 336;

    explicit LocalAuthCodeSetWidget(std::function<void(const QString&)> onComplete, QWidget* parent = nullptr);

    /// Shows a setter in an action sheet from the bottom of the window of
    /// `context`, with "Cancel" under it. The sheet stays open when the code
    /// is complete: the callback closes it (`closeSheet`).
    static ModalOverlay* open(QWidget* context, std::function<void(const QString&)> onComplete);

    void enterDigit(const QString& digit);
    const LocalAuthCodeSetState& state() const { return m_state; }
    QString titleText() const;
    /// The mismatch line; empty while the entries have not differed.
    QString errorText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    std::function<void(const QString&)> m_onComplete;
    LocalAuthCodeSetState m_state;
    QLabel* m_title = nullptr;
    QLabel* m_error = nullptr;
    PinEntryBoxes* m_boxes = nullptr;
};

} // namespace zv
