/*
 * Rebuilds an asset's month-end balances by reducing its bills to one flow per month and carrying
 * a running balance through the months. loadRange picks the range and rates and calls
 * getSnapListOfAsset, which reads the database and passes the flows to _convertFlows;
 * _convertSnapshots reaches the same computation with bills already in hand. Months travel as
 * integer indexes, so the walk crosses year ends with a plain increment.
 */
#include "ui/assetrecord/assetline/asset_line_presenter_impl.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/user_api_configs.h"
#include "db/asset_snapshot_dao.h"
#include "db/bill_dao.h"
#include "model/billlist/bill_group_month.h"
#include "model/billlist/range_bill_list_month.h"
#include "net/currency_rate_loader.h"

#include <QDate>
#include <QHash>

namespace zv {

namespace {

QString currentUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

/// Months counted from year 0, so that months compare and step as integers.
int monthIndex(int year, int month)
{
    // March 2024 is 2024 * 12 + 2 = 24290; dividing by 12 gives back 2024 with remainder 2, and
    // adding 1 to that gives month 3.
    return year * 12 + (month - 1);
}

int monthIndexOf(qint64 timeInSec)
{
    // The date is taken in local time, so the system's time zone decides which month a moment near
    // midnight falls in.
    const QDate d = QDateTime::fromSecsSinceEpoch(timeInSec).date();
    return monthIndex(d.year(), d.month());
}

double inflowOf(const StatSet& s)
{
    return s.incomeIn + s.baoxiaoIn + s.refundIn + s.transferIn + s.creditHuanKuanIn + s.zhaiwuDebtIn +
           s.zhaiwuShouKuanIn + s.zhaiwuLixiInflow;
}

double outflowOf(const StatSet& s)
{
    return s.spendOut + s.baoxiaoOut + s.transferOut + s.transferFeeOut + s.creditHuanKuanOut + s.zhaiwuLoanOut +
           s.zhaiwuHuanKuanOut + s.zhaiwuLixiOutflow;
}

/// The finish time of a finished debt or loan; none for any other asset.
std::optional<qint64> finishTimeOf(const Asset& asset)
{
    if (!asset.isDebtLoan() || !asset.isFinished() || !asset.extra || !asset.extra->ftime)
        return std::nullopt;
    const qint64 ftime = *asset.extra->ftime;
    // A finish time of zero or below counts as not set.
    return ftime > 0 ? std::optional<qint64>(ftime) : std::nullopt;
}

} // namespace

QString AssetLinePresenterImpl::_getMapKey(int year, int month)
{
    return QString::number(year) + QLatin1Char('_') + QString::number(month);
}

DbResult<QList<AssetSnapshot>> AssetLinePresenterImpl::getSnapListOfAsset(const PriceMap& currencyMap,
                                                                         const Asset& asset,
                                                                         const DateFilter& startMonth,
                                                                         const DateFilter& endMonth) const
{
    const QString userId = currentUserId();
    // An account can hold hundreds of thousands of bills: only the months
    // that hold some (`assetMonthHeads`, a few index probes a month) are
    // read, one at a time, and only each month's flow is kept.
    const BillDao dao;
    const DbResult<QList<qint64>> heads = dao.assetMonthHeads(userId, asset.assetId);
    if (!heads)
        return DbError{heads.error()};
    MonthFlows flows;
    for (const qint64 head : heads.value()) {
        // The first second of the month belongs to it.
        DbResult<QList<Bill>> bills =
            dao.listByAsset(userId, asset.assetId, getStartOfMonth(head), getStartOfNextMonth(head) - 1);
        // One unreadable month fails the whole call: skipping it would shift the balance of the
        // months that follow.
        if (!bills)
            return DbError{bills.error()};
        flows.add(asset, std::move(bills).value());
    }
    const DbResult<QList<AssetSnapshot>> stored =
        AssetSnapshotDao().loadByAsset(userId, asset, Clock::instance().nowSec());
    if (!stored)
        return DbError{stored.error()};
    return _convertFlows(currencyMap, asset, stored.value(), flows, startMonth, endMonth);
}

void AssetLinePresenterImpl::MonthFlows::add(const Asset& asset, QList<Bill> bills)
{
    RangeBillListMonth list(asset);
    list.refresh(std::move(bills));
    // Groups come newest first; the last one seen is the oldest month.
    for (const BillListRow& row : std::as_const(list.rows)) {
        if (!row.isGroup())
            continue;
        const auto* group = static_cast<const BillGroupMonth*>(row.group.get());
        // The insert replaces an existing entry instead of adding to it, so a month's bills must
        // arrive in a single call. Split over two calls, only the second part would count.
        flows.insert(monthIndexOf(group->time), Decimal::sub(inflowOf(group->stat), outflowOf(group->stat)));
        // The minimum is kept across calls, so the months may be added in any order; 0 means no
        // bill seen yet.
        if (firstBill == 0 || group->time < firstBill)
            firstBill = group->time;
    }
}

QList<AssetSnapshot> AssetLinePresenterImpl::_convertSnapshots(const PriceMap& currencyMap, const Asset& asset,
                                                               const QList<AssetSnapshot>& storedSnapshots,
                                                               QList<Bill> bills, const DateFilter& startMonth,
                                                               const DateFilter& endMonth)
{
    MonthFlows summed;
    // All bills go in at once, so no month is split between calls.
    summed.add(asset, std::move(bills));
    return _convertFlows(currencyMap, asset, storedSnapshots, summed, startMonth, endMonth);
}

QList<AssetSnapshot> AssetLinePresenterImpl::_convertFlows(const PriceMap& currencyMap, const Asset& asset,
                                                           const QList<AssetSnapshot>& storedSnapshots,
                                                           const MonthFlows& monthFlows, const DateFilter& startMonth,
                                                           const DateFilter& endMonth)
{
    QHash<QString, AssetSnapshot> stored;
    for (const AssetSnapshot& s : storedSnapshots) {
        const QDate d = QDateTime::fromSecsSinceEpoch(s.time).date();
        stored.insert(_getMapKey(d.year(), d.month()), s); // a later one of the same month wins
    }
    const double initMoney = asset.extra && asset.extra->initmoney ? *asset.extra->initmoney : 0.0;
    const QHash<int, double>& flows = monthFlows.flows;
    const qint64 firstBill = monthFlows.firstBill;

    // Bills may be dated before the asset was created; the walk then starts with the oldest of
    // them so that their flows aren't lost.
    const int first = firstBill == 0 || firstBill > asset.createtime ? monthIndexOf(asset.createtime)
                                                                     : monthIndexOf(firstBill);
    int last = monthIndex(endMonth.year, endMonth.month);
    const qint64 endOfEndMonth = getStartOfNextMonth(QDate(endMonth.year, endMonth.month, 1).startOfDay().toSecsSinceEpoch()) - 1;
    // A debt or loan finished before the range ends gets no months after its finish month.
    if (const auto ftime = finishTimeOf(asset); ftime && *ftime < endOfEndMonth)
        last = monthIndexOf(*ftime);
    const int start = monthIndex(startMonth.year, startMonth.month);

    const QString baseCurrency = UserApiConfigs::getBaseCurrency();
    const QString assetCurrency = asset.currency.value_or(baseCurrency);
    const bool inBase = assetCurrency == baseCurrency;
    // One copy of the asset serves all the snapshots built here.
    const auto shared = std::make_shared<const Asset>(asset);

    QList<AssetSnapshot> out;
    double r = 0.0;
    // The walk begins at the asset's first month even when the range starts later, because each
    // balance builds on the one before. An asset that begins after the range ends yields an empty
    // list.
    for (int m = first; m <= last; ++m) {
        const int year = m / 12;
        const int month = m % 12 + 1;
        double f = flows.value(m, 0.0);
        // A result of 0 marks the creation month, which takes the initial money on top of its
        // bills.
        if (isInMonth(year, month, asset.createtime) == 0)
            f = Decimal::add(f, initMoney);
        const QString key = _getMapKey(year, month);
        const auto storedIt = stored.constFind(key);
        const bool isStored = storedIt != stored.constEnd();
        // With initial money 100 in January, flows of 50, -30 and 10, and a stored February of
        // 200, the balances are 150, 200 and 210: March goes on from the stored value.
        r = isStored ? storedIt->value : Decimal::add(r, f);
        // Earlier months have done their part in the running balance and are left out of the
        // result.
        if (m < start)
            continue;
        std::optional<double> valueInBase;
        // For an asset in the base currency the converted value stays empty.
        if (!inBase)
            valueInBase = CurrencyConvertor::convertMoneyToBase(&currencyMap, {{assetCurrency, r}});
        if (isStored) {
            AssetSnapshot s = *storedIt;
            s.valueInBase = valueInBase;
            // The difference remains the flow of the month, not the jump to the stored balance:
            // the February above moves from 150 to 200 but keeps -30.
            s.diff = f;
            if (!s.asset)
                s.asset = shared;
            out << s;
            continue;
        }
        const qint64 time = AssetSnapshot::getDataTimeInSec(DateFilter::create(year, month));
        AssetSnapshot s(asset.assetId, AssetSnapshot::newDataId(asset, time), true, time, asset.userid, r);
        s.diff = f;
        s.valueInBase = valueInBase;
        s.asset = shared;
        out << s;
    }
    return out;
}

DbResult<QList<AssetSnapshot>> AssetLinePresenterImpl::loadRange(const Asset& asset, int firstYear,
                                                                 int lastYear) const
{
    const QDate today = Clock::instance().now().date();
    const DateFilter startMonth = DateFilter::create(firstYear, 1);
    DateFilter endMonth = DateFilter::create(lastYear, 12);
    // The current month has no month-end balance yet, so the range stops at the previous one. In
    // January that is December of the year before: a request for this year alone then finds no
    // past months and returns just the live one.
    if (lastYear == today.year()) {
        const QDate previous = today.addMonths(-1);
        endMonth = DateFilter::create(previous.year(), previous.month());
    }
    // Rates are loaded only when there is something to convert.
    const PriceMap currencyMap =
        asset.isBaseCurrency() ? PriceMap() : CurrencyRateLoader::loadCurrencyMap(QList<Asset>{asset});
    DbResult<QList<AssetSnapshot>> list = getSnapListOfAsset(currencyMap, asset, startMonth, endMonth);
    if (!list || lastYear != today.year())
        return list;
    QList<AssetSnapshot> months = std::move(list).value();
    const auto ftime = finishTimeOf(asset);
    // If today is in May, the range ends in April: a debt finished in April still gets the live
    // month, one finished in March doesn't.
    if (!ftime || monthIndexOf(*ftime) >= monthIndex(endMonth.year, endMonth.month))
        months << AssetSnapshot::newRealtimeSnap(asset);
    return months;
}

} // namespace zv
