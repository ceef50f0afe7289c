#pragma once

#include "model/balance_sheet.h"

#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class BalanceSheetEntryPercentWidget;
class DialogOverlay;
class TapSurface;

/// The net-worth card of the asset list: how many assets and liabilities the
/// month's sheet holds and its debt ratio, as a bar and a percentage. A tap
/// opens the asset trend; the menu hides the whole net-worth module for the
/// user ("assetrecord" off here and on the server). Empty while the user's
/// balance-sheet switch is off.
class AssetBalanceSheetWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetBalanceSheetWidget)

public:
    /// Opens the asset trend with this month's sheet (the net-worth screens
    /// fill it; until then the trend page is opened by name).
    static inline std::function<void(QWidget* context, const BalanceSheet& sheet)> openAssetTrend;

    explicit AssetBalanceSheetWidget(const BalanceSheet& sheet, QWidget* parent = nullptr);

    /// Liabilities over assets for the card: 0 without liabilities, 1 when
    /// there are liabilities but no assets (the ratio may exceed 1).
    static double debtRatio(double assetTotal, double liabilityTotal);
    /// "<n> assets | <m> liabilities".
    static QString countText(const BalanceSheet& sheet);
    /// The ratio as a percentage with two decimals and "%".
    static QString ratioText(double ratio);

    bool isShown() const { return m_card != nullptr; }
    TapSurface* card() const { return m_card; }
    QWidget* menuButton() const { return m_menu; }
    QLabel* countLabel() const { return m_count; }
    QLabel* ratioLabel() const { return m_ratio; }
    BalanceSheetEntryPercentWidget* bar() const { return m_bar; }

    /// The card's tap.
    void openTrend();
    /// The menu: an action sheet offering to hide the module.
    DialogOverlay* showOptionDialog();
    /// The confirmation before the module is hidden.
    DialogOverlay* confirmHide();
    /// Turns the module off for the signed-in user: the switch at once, the
    /// stored user switch, then the server without waiting for it.
    static void hideModule();

private:
    BalanceSheet m_sheet;
    TapSurface* m_card = nullptr;
    QWidget* m_menu = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_ratio = nullptr;
    BalanceSheetEntryPercentWidget* m_bar = nullptr;
};

} // namespace zv
