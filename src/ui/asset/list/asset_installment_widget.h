#pragma once

#include "ui/kit/option/tap_surface.h"

class QLabel;

namespace zv {

/// The installment line under the credit-card group: what is still owed on
/// installment plans, shown negated; nothing at all when nothing is owed.
/// A tap opens the installment list (the first tab of the recurring page).
class AssetInstallmentWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetInstallmentWidget)

public:
    explicit AssetInstallmentWidget(double installMoney, QWidget* parent = nullptr);

    /// Whether the line shows at all.
    bool isShown() const { return m_amount != nullptr; }
    QLabel* amountLabel() const { return m_amount; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_amount = nullptr;
};

} // namespace zv
