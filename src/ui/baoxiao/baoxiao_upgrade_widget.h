#pragma once

#include <QCoroTask>
#include <QWidget>
#include <functional>

namespace zv {

class ProcessButton;

/// The card that converts the user's reimbursement data to the current form
/// on the server, once: "Start Upgrade" sends `baoxiao/upgradev2`; only an
/// answer of version 1 stores "bx_upgrade_v5" for the user, starts a bill
/// synchronisation and calls back with true. Any other answer changes
/// nothing, so the user can press again. Taps while busy are ignored.
class BaoxiaoUpgradeWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoxiaoUpgradeWidget)

public:
    static inline const QString kUpgradedKey = QStringLiteral("bx_upgrade_v5");
    static constexpr quint32 kWarningColor = 0xFFFF9138;

    explicit BaoxiaoUpgradeWidget(std::function<void(bool)> onUpgraded, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    ProcessButton* button() const { return m_button; }

    QCoro::Task<void> startUpgrade();

private:
    std::function<void(bool)> m_onUpgraded;
    bool m_busy = false;
    ProcessButton* m_button = nullptr;
};

} // namespace zv
