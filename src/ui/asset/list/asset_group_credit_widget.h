#pragma once

#include "model/asset_item.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace zv {

class AssetGroupCommonWidget;
class AssetInstallmentWidget;
class AssetStat;

/// The credit-card group header: the common header line, a thin divider
/// and, while the group is open, the grace-period slot (filled through
/// `gracePeriodEntry` once that screen exists) and the installment line.
class AssetGroupCreditWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetGroupCreditWidget)

public:
    /// Builds the grace-period entry of the open credit-card group; none
    /// leaves the slot empty.
    static inline std::function<QWidget*(QWidget* parent)> gracePeriodEntry;

    AssetGroupCreditWidget(const AssetStat& stat, const AssetItem& header, bool collapsed, double installMoney,
                           std::function<void()> onTap, QWidget* parent = nullptr);

    AssetGroupCommonWidget* line() const { return m_line; }
    /// Null while collapsed.
    AssetInstallmentWidget* installment() const { return m_installment; }

private:
    AssetGroupCommonWidget* m_line = nullptr;
    AssetInstallmentWidget* m_installment = nullptr;
};

} // namespace zv
