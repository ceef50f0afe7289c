#pragma once

#include "ui/kit/option/tap_surface.h"

#include <QModelIndex>
#include <functional>

namespace zv {

class AmountLabel;
class PlainLabel;

/// One month of the balance history: the month (with the "Real-time" badge
/// on the live month), its discrepancy (tap: the month's bills) and its
/// balance (tap: the live month's explanation, or the adjust dialog in
/// adjust mode, where an arrow follows it), in three equal columns. Amounts
/// are shown whole.
class AssetSnapshotItemWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetSnapshotItemWidget)

public:
    struct Actions
    {
        std::function<void(int historyIndex)> onDiffTap;
        std::function<void(int historyIndex)> onBalanceTap;
    };

    /// `index` is a row of `AssetLineListModel`.
    AssetSnapshotItemWidget(const QModelIndex& index, bool adjusting, bool last, Actions actions,
                            QWidget* parent = nullptr);

    AmountLabel* diffLabel() const { return m_diff; }
    AmountLabel* balanceLabel() const { return m_balance; }
    PlainLabel* clickHint() const { return m_hint; }
    TapSurface* diffCell() const { return m_diffCell; }
    TapSurface* balanceCell() const { return m_balanceCell; }

private:
    AmountLabel* m_diff = nullptr;
    AmountLabel* m_balance = nullptr;
    PlainLabel* m_hint = nullptr;
    TapSurface* m_diffCell = nullptr;
    TapSurface* m_balanceCell = nullptr;
};

} // namespace zv
