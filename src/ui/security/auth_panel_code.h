#pragma once

#include "ui/security/auth_code_state.h"

#include <QTimer>
#include <QWidget>
#include <functional>

class QGridLayout;
class QLabel;
class QPushButton;

namespace zv {

class CircleKeyButton;
class PinDotsWidget;

/// The code panel of the lock page, aligned to the lower edge: the lock
/// picture, the title (the failure text in the error colour after a wrong
/// code), the seconds left of a wait, the code display, the painted keypad
/// and the "Unable to Verify?" link. Digits come from the keypad or the
/// keyboard (0-9, Backspace and Delete, on key down only). The left key
/// starts a biometric check when biometrics are offered, else opens the
/// error sheet, as the link does.
class AuthPanelCode final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthPanelCode)

public:
    static constexpr int kCodeLength = AuthCodeState::kCodeLength;
    static constexpr int kBioDelayMs = 200;

    AuthPanelCode(bool withBio, std::function<void(bool)> onResult, QWidget* parent = nullptr);

    void enterDigit(int digit);
    void deleteDigit();

    int typedCount() const { return m_state.typedCount(); }
    bool failed() const { return m_state.failed(); }
    QString titleText() const;
    /// The seconds-left line; empty when no wait is in force.
    QString waitText() const;
    const AuthCodeState& state() const { return m_state; }
    /// The keypad's gap between keys for the current window.
    int keyGap() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void applyKeyGap();
    void startBioCheck();
    void openErrorSheet();

    std::function<void(bool)> m_onResult;
    AuthCodeState m_state;
    bool m_withBio;
    bool m_bioScheduled = false;
    QLabel* m_title = nullptr;
    QLabel* m_wait = nullptr;
    PinDotsWidget* m_dots = nullptr;
    QGridLayout* m_keys = nullptr;
    QList<CircleKeyButton*> m_inputKeys;
    QPushButton* m_link = nullptr;
    QTimer m_tick;
};

} // namespace zv
