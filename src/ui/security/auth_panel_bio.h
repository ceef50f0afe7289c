#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// The biometric panel of the lock page: the tips, "Retry Verification" and
/// "Unable to Verify?" (the error sheet). It starts a check 200 ms after it
/// is shown, unless it is no longer shown by then; the result callback
/// hears whether the check succeeded.
class AuthPanelBio final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AuthPanelBio)

public:
    static constexpr int kBioDelayMs = 200;

    explicit AuthPanelBio(std::function<void(bool)> onResult, QWidget* parent = nullptr);

    void startBioCheck();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void(bool)> m_onResult;
    bool m_scheduled = false;
};

} // namespace zv
