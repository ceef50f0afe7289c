#pragma once

#include "model/asset.h"
#include "model/asset_currency_set.h"
#include "model/asset_item.h"
#include "model/currency_convertor.h"

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// The grouped rows and totals of an asset list, filled again from a flat
/// list of assets whenever the list changes. Holds no storage of its own
/// beyond the users' stored group states ("asset_visible_type_<type>").
///
/// Totals: holdings and credit-card debts per currency, installments still
/// owed on counted cards, remaining and total amounts of counted, unfinished
/// debts and loans, and the converted totals in the base currency. Debts and
/// loans are kept per currency as well and read through the price map, so
/// a loan in a foreign currency is never added into the base currency at
/// face value.
class AssetStat final
{
public:
    using PriceMap = CurrencyConvertor::PriceMap;

    /// Fills the rows and totals from `assets`.
    /// - status: only assets of this status get rows (-1: every status);
    ///   credit cards of every status still count in shared-limit groups.
    /// - withDebtRows: debts and loans (type 5) get rows and a header.
    /// - withGroups: group header rows are made.
    /// - priceMap: the prices the totals are converted with.
    /// - restoreToggle: a group seen for the first time takes the user's
    ///   stored state; else it starts expanded.
    /// - sortByType: the list is put in the asset order first; else each
    ///   return of a type starts a new group.
    /// A group already shown keeps its expanded or collapsed state. An empty
    /// list leaves no rows, zero totals and the previous price map.
    void setAssetList(QList<Asset> assets, int status, bool withDebtRows, bool withGroups,
                      std::optional<PriceMap> priceMap = std::nullopt, bool restoreToggle = true,
                      bool sortByType = true);

    /// The assets that received a row, in row order.
    const QList<Asset>& assetList() const { return m_assets; }
    /// Headers and asset rows in display order.
    const QList<AssetItem>& itemList() const { return m_items; }
    const std::optional<PriceMap>& priceMap() const { return m_prices; }
    /// New rates for the same assets; the totals read them at once.
    void setPriceMap(std::optional<PriceMap> prices) { m_prices = std::move(prices); }

    /// Holdings per currency: counted common assets, counted cards in credit,
    /// counted loans; after a non-empty fill it always holds the base
    /// currency. None before the first fill.
    const std::optional<AssetCurrencySet>& moneySet() const { return m_moneySet; }
    /// Counted credit cards' debts per currency (negative amounts).
    const std::optional<AssetCurrencySet>& creditSet() const { return m_creditSet; }
    /// Counted, unfinished debts' negative balances per currency.
    const AssetCurrencySet& debtSet() const { return m_debtSet; }
    /// Installment money plus fees still owed on counted credit cards.
    double installMoney() const { return m_installMoney; }

    /// The negative balances of counted, unfinished debts (0 or below), in
    /// the base currency.
    double debtLeft() const;
    /// The balances of counted, unfinished loans, in the base currency.
    double loanLeft() const;
    /// The loan amounts of counted, unfinished debts, in the base currency.
    double debtTotal() const;
    /// The same for loans.
    double loanTotal() const;

    double getTotalMoney() const;
    double getTotalCredit() const;
    /// Credit-card debts and debts together: 0 or below.
    double getTotalLiability() const;
    /// Net assets.
    double getLeft() const;

    /// Whether the price map names any currency but the base currency.
    bool hasMultipleCurrency() const;
    /// Whether the prices are not ready to convert the totals.
    bool needConvertCurrency() const;

    /// Flips a header's expanded state and the rows under it; with
    /// `saveSetting` the user's stored state of the type follows. Rows that
    /// are not headers are ignored.
    void toggleGroupVisible(int headerIndex, bool saveSetting = true);

    /// "asset_visible_type_<type>", a per-user setting (default true).
    static QString visibleTypeKey(int type);

    /// For every credit card sharing another card's limit (`shareid` 1 or
    /// more): sets its `sharedOwner` to the card of that id in the list (none
    /// when absent) and its `sharedBalance`, and the owner's, to the group's
    /// sum: the owner's and every sharing card's balance minus its counting
    /// installment plans, rounded to cents after each addition.
    static void processSharedLimit(QList<Asset>& assets);

private:
    void reset();
    double inBase(const AssetCurrencySet& set) const;

    std::optional<AssetCurrencySet> m_moneySet;
    std::optional<AssetCurrencySet> m_creditSet;
    double m_installMoney = 0;
    AssetCurrencySet m_debtSet;
    AssetCurrencySet m_loanSet;
    AssetCurrencySet m_debtTotalSet;
    AssetCurrencySet m_loanTotalSet;
    QList<Asset> m_assets;
    QList<AssetItem> m_items;
    std::optional<PriceMap> m_prices;
};

} // namespace zv
