#pragma once

#include "model/balance_sheet_item_wrapper.h"

#include <QWidget>

class QLabel;

namespace zv {

class ActivityIndicator;
class TapSurface;

/// One asset of a balance sheet: its name (with the Hidden or Finished
/// label), its month-end value in its own currency and, for another
/// currency than the base, the "≈" value in the base currency; a spinner in
/// place of the value while its month is worked out again. A tap opens the
/// asset's balance history. The last row of a group closes the group's card.
class BalanceSheetAssetWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetAssetWidget)

public:
    BalanceSheetAssetWidget(const BalanceSheetItemWrapper& row, bool refreshing, QWidget* parent = nullptr);

    /// "≈" with the base currency's sign and the value; empty without a base value.
    static QString baseLine(const AssetSnapshot& snap);

    TapSurface* surface() const { return m_surface; }
    /// Null while refreshing.
    QLabel* valueLabel() const { return m_value; }
    /// Null without a base value or while refreshing.
    QLabel* baseLabel() const { return m_base; }
    /// Null unless refreshing.
    ActivityIndicator* spinner() const { return m_spinner; }

    void openHistory();

private:
    BalanceSheetItemWrapper m_row;
    TapSurface* m_surface = nullptr;
    QLabel* m_value = nullptr;
    QLabel* m_base = nullptr;
    ActivityIndicator* m_spinner = nullptr;
};

} // namespace zv
