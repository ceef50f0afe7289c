#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class AuthPanelCode;

/// The lock page laid over the home page: the card colour at 90% opacity
/// over the blurred page beneath, with the panel of the lock this machine
/// can serve (`LocalAuthKit::coverType`: the code panel for types 2 and 3,
/// the biometric panel for type 1). It calls the result callback with true
/// once the user is verified.
class LocalAuthPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocalAuthPage)

public:
    explicit LocalAuthPage(std::function<void(bool)> onResult, QWidget* parent = nullptr);

    /// The code panel; null for the other lock types.
    AuthPanelCode* codePanel() const { return m_codePanel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AuthPanelCode* m_codePanel = nullptr;
};

} // namespace zv
