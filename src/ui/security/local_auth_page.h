#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class AuthPanelBio;
class AuthPanelCode;

/// The lock page laid over the home page: the opaque card colour, so
/// nothing of the page beneath can be read, with the panel of the lock this machine
/// can serve (`LocalAuthKit::coverType`): the biometric panel for type 1,
/// the code panel for type 2 and, with the biometric key, for type 3, an
/// empty area for anything else. The result callback hears true once the
/// user is verified and false after a biometric check that did not succeed.
class LocalAuthPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalAuthPage)

public:
    explicit LocalAuthPage(std::function<void(bool)> onResult, QWidget* parent = nullptr);

    /// The code panel; null for the other lock types.
    AuthPanelCode* codePanel() const { return m_codePanel; }
    /// The biometric panel; null for the other lock types.
    AuthPanelBio* bioPanel() const { return m_bioPanel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AuthPanelCode* m_codePanel = nullptr;
    AuthPanelBio* m_bioPanel = nullptr;
};

} // namespace zv
