#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace zv {

class AccountTextField;
class ActivityIndicator;
class DialogOverlay;
class ProxySettingsState;
class TapSurface;

/// The proxy form shown in the labs page's dialog: the protocol row (HTTP
/// or none), with HTTP the address and port fields and the test row, then
/// "Cancel" and "Save". Only those two close the dialog; the fields are
/// checked only when "Save" is pressed.
class ProxySettingsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxySettingsPage)

public:
    explicit ProxySettingsPage(QWidget* parent = nullptr);

    /// Opens the form in a dialog titled "Proxy Settings" that a tap beside
    /// it does not close.
    static DialogOverlay* show(QWidget* context);

    ProxySettingsState* state() const { return m_state; }
    TapSurface* protocolRow() const { return m_protocolRow; }
    QLabel* protocolValue() const { return m_protocolValue; }
    AccountTextField* addressField() const { return m_address; }
    AccountTextField* portField() const { return m_port; }
    QWidget* testRow() const { return m_testRow; }
    QLabel* testResultLabel() const { return m_result; }
    ActivityIndicator* testIndicator() const { return m_indicator; }

    void startTest();
    /// Checks the shown fields and, when they pass, saves and closes.
    void pressSave();
    void pressCancel();

private:
    void rebuild();

    ProxySettingsState* m_state;
    TapSurface* m_protocolRow = nullptr;
    QLabel* m_protocolValue = nullptr;
    AccountTextField* m_address = nullptr;
    AccountTextField* m_port = nullptr;
    QWidget* m_testRow = nullptr;
    QLabel* m_result = nullptr;
    ActivityIndicator* m_indicator = nullptr;
};

} // namespace zv
