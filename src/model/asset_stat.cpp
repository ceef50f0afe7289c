/*
 * Turns a flat asset list into display rows and per-currency sums, then converts those sums to the
 * base currency on request. One pass over the list writes rows and sums together; a second stage
 * copies the last-in-group flags and shared card limits onto the rows, which were copied before
 * those were known. The sums stay in their own currencies, so replacing the price map changes the
 * converted totals without a refill. Before the first fill the holdings and card debts are unset
 * and read as 0.
 */
#include "model/asset_stat.h"

#include "core/decimal.h"
#include "core/kv.h"
#include "core/user_api_configs.h"

#include <QHash>
#include <memory>

namespace zv {

namespace {

constexpr int kTypeSkipped = 6;

/// The shared-limit fields of the card, copied onto another copy of it.
void copySharedLimit(Asset& target, const QHash<qint64, const Asset*>& cards)
{
    if (target.type != Asset::kTypeCredit || !target.creditInfo)
        return;
    const Asset* card = cards.value(target.assetId);
    // Rows whose card has no entry or no credit details keep the shared fields they came with.
    if (!card || !card->creditInfo)
        return;
    target.creditInfo->sharedOwner = card->creditInfo->sharedOwner;
    target.creditInfo->sharedBalance = card->creditInfo->sharedBalance;
}

} // namespace

QString AssetStat::visibleTypeKey(int type)
{
    return QStringLiteral("asset_visible_type_") + QString::number(type);
}

// Also brings the optional money and credit sets into being, which is why setAssetList may
// dereference them unchecked afterwards. The price map is left alone.
void AssetStat::reset()
{
    m_assets.clear();
    m_items.clear();
    m_moneySet = AssetCurrencySet();
    m_creditSet = AssetCurrencySet();
    m_debtSet = AssetCurrencySet();
    m_loanSet = AssetCurrencySet();
    m_debtTotalSet = AssetCurrencySet();
    m_loanTotalSet = AssetCurrencySet();
    m_installMoney = 0;
}

// Takes the list by value because it sorts it and sets flags in it; the caller's list stays as it
// was.
void AssetStat::setAssetList(QList<Asset> assets, int status, bool withDebtRows, bool withGroups,
                             std::optional<PriceMap> priceMap, bool restoreToggle, bool sortByType)
{
    // Group states survive a refill: the user's collapsing is not undone by
    // fresh data.
    std::optional<QHash<int, bool>> shownStates;
    // Must run before reset(), which empties the rows that hold the states.
    if (!m_items.isEmpty()) {
        shownStates.emplace();
        for (const AssetItem& item : std::as_const(m_items)) {
            if (item.isHeader())
                shownStates->insert(item.type, item.visible);
        }
    }

    reset();
    if (assets.isEmpty())
        return;
    if (sortByType)
        Asset::sortAssetByType(assets);
    m_prices = std::move(priceMap);

    const QString base = UserApiConfigs::getBaseCurrency();
    QList<Asset> cards;
    AssetCurrencySet groupSet;
    qsizetype header = -1;
    // Carries over from row to row and is looked up again only when the type changes. With neither
    // shown nor stored states to consult it stays true.
    bool visible = true;
    qsizetype previous = -1; // in `assets`
    int previousType = -1;
    // The header is kept as an index, since appending rows can move the list's storage and would
    // break a reference. An index of -1 means the group has no header, and its sum is dropped.
    const auto closeGroup = [&] {
        if (header >= 0)
            m_items[header].currencySet = groupSet;
    };

    for (qsizetype i = 0; i < assets.size(); ++i) {
        Asset& asset = assets[i];
        asset.lastInGroup = false;
        // Collected ahead of the status filter, so that a card without a row still adds its
        // balance to its shared-limit group.
        if (asset.type == Asset::kTypeCredit)
            cards.append(asset);
        if (status != -1 && asset.status != status)
            continue;
        // Kind 6 is no account of the lists: no header, row or total.
        if (asset.type == kTypeSkipped)
            continue;

        // Compared with the last asset that passed the filters, so a filtered asset between two of
        // the same type does not split their group.
        if (asset.type != previousType) {
            if (shownStates)
                visible = shownStates->value(asset.type, true);
            else if (restoreToggle)
                visible = KV::getUserBool(visibleTypeKey(asset.type), true);
            if (withGroups) {
                closeGroup();
                groupSet = AssetCurrencySet();
                header = -1;
                // Debts and loans get a header only together with their rows, and it starts
                // expanded whatever `visible` says.
                if (asset.type != Asset::kTypeDebtLoan) {
                    AssetItem item;
                    item.type = asset.type;
                    item.visible = visible;
                    m_items.append(item);
                    header = m_items.size() - 1;
                } else if (withDebtRows) {
                    AssetItem item;
                    item.type = asset.type;
                    item.visible = true;
                    m_items.append(item);
                    header = m_items.size() - 1;
                }
            }
            if (previous >= 0)
                assets[previous].lastInGroup = true;
        }
        // The `continue` branches above skip these two updates; `previous` therefore points at the
        // last accepted asset, the one to flag when a group ends.
        previousType = asset.type;
        previous = i;

        const QString code = asset.currency.value_or(base);
        const bool counted = asset.incount == 1;
        // Rows and m_assets each take a copy, so later changes to `assets` do not reach them.
        const auto addRow = [&](bool shown) {
            AssetItem item;
            item.asset = asset;
            item.visible = shown;
            m_items.append(item);
            m_assets.append(asset);
        };

        switch (asset.type) {
        case Asset::kTypeCredit: {
            if (counted) {
                m_installMoney += asset.getInstallMoney();
                const double net = asset.getMoneyWithInstalment();
                // The net balance picks the side: 100 with 130 in counting installment plans gives
                // -30 and goes to the card debts, while 100 with 40 gives 60 and is a holding.
                if (net >= 0)
                    m_moneySet->record(code, net);
                else
                    m_creditSet->record(code, net);
                groupSet.record(code, net);
            }
            addRow(visible);
            break;
        }
        case Asset::kTypeDebtLoan: {
            if (withDebtRows)
                addRow(true);
            // Finished or uncounted debts and loans may have a row by now, but add to no sum.
            if (asset.isFinished() || !counted)
                break;
            const double loanMoney = asset.loanInfo ? asset.loanInfo->money.value_or(0) : 0;
            if (asset.stype == Asset::kSTypeDebt) {
                // A debt whose balance is 0 or positive leaves nothing to repay, yet its full
                // amount still enters the total below.
                if (asset.money < 0)
                    m_debtSet.record(code, asset.money);
                m_debtTotalSet.record(code, loanMoney);
            } else if (asset.stype == Asset::kSTypeLoan) {
                m_loanSet.record(code, asset.money);
                m_loanTotalSet.record(code, loanMoney);
                // Loans sit in the holdings as well as in the loan set, so adding loanLeft() to
                // getTotalMoney() would count them twice. Debts stay out of both the holdings and
                // the card set; getTotalLiability() adds them.
                m_moneySet->record(code, asset.money);
            }
            // Debts and loans share one signed group sum: a debt of -200 and a loan of 500 show as
            // 300.
            groupSet.record(code, asset.money);
            break;
        }
        default:
            addRow(visible);
            if (counted) {
                m_moneySet->record(code, asset.money);
                groupSet.record(code, asset.money);
            }
            break;
        }
    }
    // The loop closes a group only when the next type arrives, so the final one is closed here.
    closeGroup();
    if (previous >= 0)
        assets[previous].lastInGroup = true;

    // The run's last flags were set on `assets` after the rows were copied.
    QHash<qint64, bool> lastFlags;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        if (assets[i].lastInGroup)
            lastFlags.insert(assets[i].assetId, true);
    }

    processSharedLimit(cards);
    // Holds pointers into `cards`, which must not be changed while the map is in use.
    QHash<qint64, const Asset*> byId;
    for (const Asset& card : std::as_const(cards))
        byId.insert(card.assetId, &card);
    for (Asset& asset : m_assets) {
        asset.lastInGroup = lastFlags.contains(asset.assetId);
        copySharedLimit(asset, byId);
    }
    for (AssetItem& item : m_items) {
        // Headers carry no asset.
        if (!item.asset)
            continue;
        item.asset->lastInGroup = lastFlags.contains(item.asset->assetId);
        copySharedLimit(*item.asset, byId);
    }

    // Receivables of loans are in moneySet under their own currencies; the
    // base currency is always listed so that the holdings show it.
    m_moneySet->record(base, 0);
}

double AssetStat::inBase(const AssetCurrencySet& set) const
{
    // Base-currency amounts count even before any price is known; a foreign
    // amount counts only with its price.
    const PriceMap* prices = m_prices ? &*m_prices : nullptr;
    double total = 0;
    // Each amount is multiplied by its price before adding: 50 at a price of 7 adds 350.
    for (const auto& [code, amount] : set.moneyMap())
        total = Decimal::add(total, Decimal::multiple(amount, CurrencyConvertor::getCurrencyPrice(prices, code)));
    return total;
}

double AssetStat::debtLeft() const
{
    return inBase(m_debtSet);
}

double AssetStat::loanLeft() const
{
    return inBase(m_loanSet);
}

double AssetStat::debtTotal() const
{
    return inBase(m_debtTotalSet);
}

double AssetStat::loanTotal() const
{
    return inBase(m_loanTotalSet);
}

double AssetStat::getTotalMoney() const
{
    return m_moneySet ? m_moneySet->getMoneyInBase(m_prices ? &*m_prices : nullptr) : 0;
}

double AssetStat::getTotalCredit() const
{
    return m_creditSet ? m_creditSet->getMoneyInBase(m_prices ? &*m_prices : nullptr) : 0;
}

double AssetStat::getTotalLiability() const
{
    return Decimal::add(getTotalCredit(), debtLeft());
}

// Liabilities are already negative, so a plain sum gives the net: 1000 and -300 make 700.
double AssetStat::getLeft() const
{
    return getTotalMoney() + getTotalLiability();
}

bool AssetStat::hasMultipleCurrency() const
{
    // No price map counts as a single currency.
    if (!m_prices)
        return false;
    const QString base = UserApiConfigs::getBaseCurrency();
    for (auto it = m_prices->constBegin(); it != m_prices->constEnd(); ++it) {
        if (it.key() != base)
            return true;
    }
    return false;
}

bool AssetStat::needConvertCurrency() const
{
    return CurrencyConvertor::needConvert(m_prices ? &*m_prices : nullptr);
}

// `headerIndex` counts in itemList(), headers included, not in assetList().
void AssetStat::toggleGroupVisible(int headerIndex, bool saveSetting)
{
    if (headerIndex < 0 || headerIndex >= m_items.size() || !m_items[headerIndex].isHeader())
        return;
    AssetItem& header = m_items[headerIndex];
    header.visible = !header.visible;
    // A group has no stored length; it runs up to the next header or the end of the list.
    for (qsizetype i = headerIndex + 1; i < m_items.size() && !m_items[i].isHeader(); ++i)
        m_items[i].visible = header.visible;
    if (saveSetting)
        KV::saveUserBool(visibleTypeKey(header.type), header.visible);
}

// Works in passes because an owner may stand before or after the cards that share its limit. With
// card 10 at -300 and card 11 at -200 sharing it, group 10 sums to -500 and both cards get that
// balance.
void AssetStat::processSharedLimit(QList<Asset>& assets)
{
    // Owner id -> the group's balance, summed in list order.
    QHash<qint64, double> sums;
    QList<qint64> owners;
    // Registers the group ids with a sum of 0 first, so that the next pass can recognise an owner
    // by its id alone.
    for (const Asset& a : assets) {
        if (a.type == Asset::kTypeCredit && a.creditInfo && a.creditInfo->isSharedLimit() &&
            !sums.contains(*a.creditInfo->shareid)) {
            sums.insert(*a.creditInfo->shareid, 0);
            owners << *a.creditInfo->shareid;
        }
    }
    if (owners.isEmpty())
        return;
    for (const Asset& a : assets) {
        if (a.type != Asset::kTypeCredit)
            continue;
        // A card without credit details can still be the owner of a group.
        const bool sharing = a.creditInfo && a.creditInfo->isSharedLimit();
        // A card adds to one group at most: the one it shares, else the one under its own id, if
        // such a group exists.
        const qint64 group = sharing ? *a.creditInfo->shareid : a.assetId;
        auto it = sums.find(group);
        if (it != sums.end())
            *it = Decimal::add(*it, a.getMoneyWithInstalment());
    }
    // Shared copies, so a card's `sharedOwner` stays valid after the list is gone.
    QHash<qint64, std::shared_ptr<const Asset>> ownerCards;
    for (const Asset& a : assets) {
        if (sums.contains(a.assetId))
            ownerCards.insert(a.assetId, std::make_shared<const Asset>(a));
    }
    for (Asset& a : assets) {
        if (a.type != Asset::kTypeCredit || !a.creditInfo)
            continue;
        if (a.creditInfo->isSharedLimit()) {
            const qint64 group = *a.creditInfo->shareid;
            // Null when the owner is not in the list; the sum then covers the sharing cards alone.
            a.creditInfo->sharedOwner = ownerCards.value(group);
            a.creditInfo->sharedBalance = sums.value(group);
        } else if (sums.contains(a.assetId)) {
            a.creditInfo->sharedBalance = sums.value(a.assetId);
        }
    }
}

} // namespace zv
