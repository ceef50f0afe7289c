#pragma once

#include "ui/kit/rounded_card.h"

#include <functional>

class QLabel;

namespace zv {

class TapSurface;

/// The head of the month rows: "Month" with the order mark (tap: flips the
/// order), "Discrepancy" with an information mark (tap: what it means) and
/// "Balance", on a card whose top corners are rounded.
class AssetSnapshotGroupWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetSnapshotGroupWidget)

public:
    AssetSnapshotGroupWidget(bool newestFirst, std::function<void()> onSortTap, std::function<void()> onDiffInfoTap,
                             QWidget* parent = nullptr);

    TapSurface* sortCell() const { return m_sort; }
    TapSurface* diffCell() const { return m_diff; }
    QLabel* sortIcon() const { return m_sortIcon; }

private:
    TapSurface* m_sort = nullptr;
    TapSurface* m_diff = nullptr;
    QLabel* m_sortIcon = nullptr;
};

} // namespace zv
