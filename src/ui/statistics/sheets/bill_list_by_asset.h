#pragma once

#include "model/asset.h"
#include "ui/statistics/sheets/stat_bill_list_sheet.h"

namespace zv {

/// The user's bills that touch one account in a period (both bounds
/// inclusive), under a tile with the title (counted from five bills) and
/// the money that flowed in and out of the account; with `showInitValue`
/// (the account's first month) the account's initial amount counts too and
/// its row shows under the tile. No actions.
class BillListByAsset final : public StatBillListSheet
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillListByAsset)

public:
    static constexpr int kCountFrom = 5;
    static constexpr int kTitleSize = 18;

    struct Flows
    {
        double inflow = 0;
        double outflow = 0;
    };

    BillListByAsset(Key key, const QString& title, const DateFilter& date, const Asset& asset,
                    bool showInitValue, QWidget* parent = nullptr);

    /// The account's inflow and outflow over the bills, in its currency. A
    /// positive initial amount adds to the inflow; a negative one is money
    /// owed from the start and adds its size to the outflow.
    static Flows flowsOf(const Asset& asset, const QList<Bill>& bills, bool withInitValue);

    const Asset& asset() const { return m_asset; }
    bool showInitValue() const { return m_showInit; }
    /// The tile's subtitle with the two amounts.
    QLabel* flowsLabel() const;

protected:
    QCoro::Task<std::optional<Items>> loadFromDB() override;
    QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle) override;

private:
    Asset m_asset;
    bool m_showInit;
};

} // namespace zv
