#pragma once

#include <QWidget>
#include <functional>

namespace zv {

class BaoxiaoUpgradeWidget;

/// What the reimbursement page shows until the user's reimbursement data
/// has the current form: the title bar and the upgrade card.
class BxManagePageBeforeUpgrade final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BxManagePageBeforeUpgrade)

public:
    explicit BxManagePageBeforeUpgrade(std::function<void(bool)> onUpgraded, QWidget* parent = nullptr);

    BaoxiaoUpgradeWidget* card() const { return m_card; }

private:
    BaoxiaoUpgradeWidget* m_card = nullptr;
};

} // namespace zv
