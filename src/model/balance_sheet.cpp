/*
 * Builds a month's net-worth sheet from asset snapshots and derives its totals and ratios.
 * Snapshots are filed by sub type as they are added, and reGroup() then turns the files into rows
 * and sums; the figures below read only those sums, so they are stale until it has run.
 * Liabilities keep their negative sign in the total, and the formulas take its absolute value.
 */
#include "model/balance_sheet.h"

#include "core/decimal.h"
#include "core/user_api_configs.h"
#include "model/asset_stat.h"
#include "model/currency_convertor.h"
#include "model/filter/date_filter.h"

#include <cmath>

namespace zv {

namespace {

/// The amount a row counts with: the base-currency value when set, else the
/// value as shown.
double rowValue(const AssetSnapshot& snap)
{
    return snap.valueInBase ? *snap.valueInBase : snap.getDisplayValue();
}

bool isLiability(const Asset& asset, double value)
{
    if (asset.stype == Asset::kSTypeDebt)
        return true;
    // A card at exactly 0 falls on the liability side; only a positive value makes it an asset.
    return asset.type == Asset::kTypeCredit && asset.stype != Asset::kSTypeLoan && !(value > 0);
}

/// The value of a debt-and-loan account in the sheet: only the side that
/// matches its kind counts, a debt that turned positive or a loan that
/// turned negative counts 0.
double debtLoanValue(const Asset& asset)
{
    // A debt of -200 counts -200 and one of 30 counts 0, which addOrUpdate() then leaves out of
    // the sheet.
    if (asset.stype == Asset::kSTypeDebt)
        return asset.money > 0 ? 0 : asset.money;
    if (asset.stype == Asset::kSTypeLoan)
        return asset.money > 0 ? asset.money : 0;
    return 0;
}

} // namespace

int BalanceSheet::subTypeOf(const AssetSnapshot& snap)
{
    if (!snap.asset)
        return kSubTypeOther;
    const Asset& a = *snap.asset;
    // Tested first, so a card with a positive value is filed as cash before the card test further
    // down can make it a liability.
    if ((a.type == Asset::kTypeCredit && snap.value > 0) || a.type == Asset::kTypeCash ||
        a.type == Asset::kTypeRecharge || a.type == Asset::kTypeInvest)
        return kSubTypeCash;
    if (a.stype == Asset::kSTypeLoan)
        return kSubTypeReceivable;
    if (a.type == Asset::kTypeCredit || a.stype == Asset::kSTypeDebt)
        return kSubTypeCurrentLiability;
    return kSubTypeOther;
}

bool BalanceSheet::addOrUpdate(const std::shared_ptr<AssetSnapshot>& snap)
{
    // The test is on `value`, not on the base-currency value.
    if (!snap || snap->value == 0)
        return false;
    QList<std::shared_ptr<AssetSnapshot>>& list = m_snaps[subTypeOf(*snap)];
    // Compares pointers: two separate snapshots with equal contents are both kept.
    if (!list.contains(snap))
        list.append(snap);
    return true;
}

// Starts from zero each time, so it can be called again after a snapshot was adjusted.
void BalanceSheet::reGroup()
{
    m_assetTotal = 0;
    m_liabilityTotal = 0;
    m_assetCount = 0;
    m_liabilityCount = 0;
    items.clear();

    struct Section
    {
        int group;
        int subType;
    };
    // The table's order is the display order. Sub types missing from it, such as kSubTypeOther,
    // get no row and add to no total.
    static constexpr Section kSections[] = {
        {BalanceSheetItemWrapper::kTypeAssetGroup, kSubTypeCash},
        {BalanceSheetItemWrapper::kTypeAssetGroup, kSubTypeReceivable},
        {BalanceSheetItemWrapper::kTypeLiabilityGroup, kSubTypeCurrentLiability},
    };
    for (const Section& section : kSections) {
        const QList<std::shared_ptr<AssetSnapshot>> snaps = m_snaps.value(section.subType);
        if (snaps.isEmpty())
            continue;
        const BalanceSheetItemWrapper header(section.group, BalanceSheetItemWrapper::kSubTypeNone);
        // Cash and receivables share one asset header; whichever section comes first with
        // snapshots adds it.
        if (!items.contains(header))
            items.append(header);
        if (section.group == BalanceSheetItemWrapper::kTypeAssetGroup) {
            const BalanceSheetItemWrapper subHeader(section.group, section.subType);
            if (!items.contains(subHeader)) {
                // Something now follows the row above, be it the group header or the last cash
                // row.
                items.last().isLast = false;
                items.append(subHeader);
            }
        }
        double assetSide = 0;
        double liabilitySide = 0;
        qsizetype previousItem = -1;
        for (const std::shared_ptr<AssetSnapshot>& snap : snaps) {
            // Each row is added as the last one and loses the mark when another follows, so a lone
            // row keeps it.
            if (previousItem >= 0)
                items[previousItem].isLast = false;
            items.append(BalanceSheetItemWrapper(BalanceSheetItemWrapper::kTypeItem,
                                                 BalanceSheetItemWrapper::kSubTypeNone, snap, true));
            previousItem = items.size() - 1;
            const double value = rowValue(*snap);
            // The asset can be dereferenced because subTypeOf() files snapshots without one under
            // kSubTypeOther, which the table leaves out. The side is chosen by the row's value,
            // not by its section.
            if (isLiability(*snap->asset, value)) {
                liabilitySide = Decimal::add(liabilitySide, value);
                ++m_liabilityCount;
            } else {
                assetSide = Decimal::add(assetSide, value);
                ++m_assetCount;
            }
        }
        if (assetSide != 0)
            m_assetTotal = Decimal::add(m_assetTotal, assetSide);
        if (liabilitySide != 0)
            m_liabilityTotal = Decimal::add(m_liabilityTotal, liabilitySide);
    }
}

// Sees only the assets that received a row in the statistic: one filled without debt rows gives a
// sheet without debts and loans, and a status filter narrows the sheet too.
BalanceSheet BalanceSheet::newSheetFromAssetStat(const AssetStat& stat, const DateFilter& filter)
{
    BalanceSheet sheet(AssetSnapshot::getDataTimeInSec(filter));
    const QString base = UserApiConfigs::getBaseCurrency();
    const CurrencyConvertor::PriceMap* prices = stat.priceMap() ? &*stat.priceMap() : nullptr;
    for (const Asset& asset : stat.assetList()) {
        if (!shouldAddInSheet(asset))
            continue;
        double value = 0;
        std::optional<double> valueInBase;
        if (asset.isDebtLoan()) {
            value = debtLoanValue(asset);
        } else {
            value = asset.getMoneyWithInstalment();
            const QString code = asset.currency.value_or(base);
            // Amounts already in the base currency leave `valueInBase` empty, and rowValue() falls
            // back to the display value.
            if (code != base)
                valueInBase = CurrencyConvertor::convertMoneyToBase(prices, {{code, value}});
        }
        auto snap =
            std::make_shared<AssetSnapshot>(asset.assetId, AssetSnapshot::newDataId(asset, sheet.timeInSec),
                                            true, sheet.timeInSec, asset.userid, value);
        // Must be set before addOrUpdate(), which picks the sub type from the asset. The copy
        // keeps the sheet independent of the statistic.
        snap->asset = std::make_shared<const Asset>(asset);
        snap->valueInBase = valueInBase;
        sheet.addOrUpdate(snap);
    }
    sheet.reGroup();
    return sheet;
}

double BalanceSheet::getTotalBalance() const
{
    // Assets of 1000 and a liability total of -300 give 700.
    return Decimal::sub(m_assetTotal, std::abs(m_liabilityTotal));
}

double BalanceSheet::getDebtRatio() const
{
    const double liabilities = std::abs(m_liabilityTotal);
    if (m_assetTotal > 0)
        return liabilities / m_assetTotal;
    return liabilities > 0 ? 1 : 0;
}

double BalanceSheet::getPercent() const
{
    // Assets of 1000 against liabilities of 300 give 1000 / 1300, about 0.77.
    if (m_assetTotal > 0)
        return m_assetTotal / (m_assetTotal + std::abs(m_liabilityTotal));
    return 0;
}

Pair<double, double> BalanceSheet::getDiffValue() const
{
    if (!previous)
        return {0, 0};
    const double before = previous->getTotalBalance();
    const double change = Decimal::sub(getTotalBalance(), before);
    // Dividing by the absolute value keeps the ratio's sign that of the change: from -200 to 100
    // is a change of 300 and a ratio of 1.5.
    const double ratio = before == 0 ? 0 : change / std::abs(before);
    return {change, ratio};
}

QString BalanceSheet::toString() const
{
    QStringList rows;
    for (const BalanceSheetItemWrapper& row : items)
        rows << row.toString();
    return QStringLiteral("timeInSec=") + QString::number(timeInSec) + QStringLiteral(";items=[") +
           rows.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace zv
