#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

namespace zv {

class ModalOverlay;
class ZVSwitchWidget;

/// The lock settings sheet: the header, the biometric row where biometrics
/// are supported (never on this build), "Numeric" with a switch that is on
/// for lock types 2 and 3, and "Not Set". Every change goes through
/// `LocalAuthKit::saveSecurityType` and is followed by the onLockChanged
/// callback. Switching the code on opens the code setter; "Not Set" removes
/// every lock and closes the sheet.
class SecurityProtectOptionSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SecurityProtectOptionSheet)

public:
    explicit SecurityProtectOptionSheet(std::function<void()> onLockChanged, QWidget* parent = nullptr);

    /// Shows the sheet over the window of `context` (a dialog on the desktop
    /// layout).
    static ModalOverlay* open(QWidget* context, std::function<void()> onLockChanged);

    void toggleCode();
    void clearAuth();
    void toggleBio();

    ZVSwitchWidget* codeSwitch() const { return m_codeSwitch; }
    ZVSwitchWidget* bioSwitch() const { return m_bioSwitch; }
    /// The code setter while it is open, else null.
    ModalOverlay* codeSetter() const { return m_setter; }

private:
    void refresh();
    void changed();

    std::function<void()> m_onLockChanged;
    ZVSwitchWidget* m_codeSwitch = nullptr;
    ZVSwitchWidget* m_bioSwitch = nullptr;
    QPointer<ModalOverlay> m_setter;
};

} // namespace zv
