#pragma once

#include <QWidget>

class QLabel;

namespace zv {

class AssetStat;
class HeaderItemWidget;
class TapSurface;

/// The totals card of the asset list: net assets (always shown; a currency
/// without a rate counts 0 meanwhile), and the total assets and total debt
/// halves, which read "Converting..." until the rates are there. A tap on
/// the assets half opens the conversion details when several currencies are
/// held; a tap on the debt half explains the debt.
class AssetTopHeaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTopHeaderWidget)

public:
    explicit AssetTopHeaderWidget(const AssetStat& stat, QWidget* parent = nullptr);

    QLabel* netLabel() const { return m_net; }
    HeaderItemWidget* totalItem() const { return m_total; }
    HeaderItemWidget* debtItem() const { return m_debt; }
    /// What the halves do on a tap (also what their taps call).
    void onClickTotal();
    void onClickDebt();
    /// The text of the total-debt dialog.
    static QString debtMessage(const AssetStat& stat);

private:
    const AssetStat& m_stat;
    QLabel* m_net = nullptr;
    HeaderItemWidget* m_total = nullptr;
    HeaderItemWidget* m_debt = nullptr;
};

} // namespace zv
