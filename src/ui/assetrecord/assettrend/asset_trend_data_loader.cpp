/*
 * Computes balance sheets from the asset table and the balance history. load reads the assets,
 * gets the month snapshots of each asset over one range, then regroups them by month and links the
 * resulting sheets through previous. liveSheet takes a shorter way, from the current balances
 * through AssetStat, and hasDebtWithoutEndDate merely inspects finished sheets. The object holds
 * no state, so the calls need no order.
 */
#include "ui/assetrecord/assettrend/asset_trend_data_loader.h"

#include "core/clock.h"
#include "core/core_hooks.h"
#include "db/asset_dao.h"
#include "model/asset_stat.h"
#include "model/filter/date_filter.h"
#include "net/currency_rate_loader.h"
#include "ui/assetrecord/assetline/asset_line_presenter_impl.h"

#include <QDate>
#include <QHash>

#include <memory>

namespace zv {

namespace {

QString loaderUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

/// A sheet of the month from the snapshots collected for it, in asset order.
std::shared_ptr<BalanceSheet> buildMonthSheet(int year, int month, const QList<const AssetSnapshot*>& snaps)
{
    auto sheet =
        std::make_shared<BalanceSheet>(AssetSnapshot::getDataTimeInSec(DateFilter::create(year, month)));
    for (const AssetSnapshot* s : snaps) {
        // A snapshot without an asset skips this test and is added; one with an asset must pass
        // shouldAddInSheet.
        if (s->asset && !BalanceSheet::shouldAddInSheet(*s->asset))
            continue;
        sheet->addOrUpdate(std::make_shared<AssetSnapshot>(*s));
    }
    sheet->reGroup();
    return sheet;
}

} // namespace

DbResult<QList<BalanceSheet>> AssetTrendDataLoader::load(int year) const
{
    int lastMonth = 12;
    const QDate today = Clock::instance().now().date();
    if (year == today.year())
        lastMonth = today.month() - 1;

    AssetListOptions options;
    options.withDebtLoan = true;
    options.incountFlag = 1;
    const DbResult<QList<Asset>> assets = AssetDao().listAllAssets(loaderUserId(), -1, options);
    if (!assets)
        return DbError{assets.error()};
    const CurrencyConvertor::PriceMap currencyMap = CurrencyRateLoader::loadCurrencyMap(assets.value());

    // Per asset, its months by month key: December of the year before to lastMonth.
    const DateFilter start = DateFilter::create(year - 1, 12);
    // The range starts one December early to give January something to compare with: for the past
    // year 2023 it covers December 2022 to December 2023, 13 months. With lastMonth at 0 the end
    // falls back to the start, as there is no month 0 to build a filter from.
    const DateFilter end = lastMonth >= 1 ? DateFilter::create(year, lastMonth) : start;
    const AssetLinePresenterImpl presenter;
    QList<QHash<QString, AssetSnapshot>> monthsOfAsset;
    monthsOfAsset.reserve(assets.value().size());
    for (const Asset& asset : assets.value()) {
        const DbResult<QList<AssetSnapshot>> months =
            presenter.getSnapListOfAsset(currencyMap, asset, start, end);
        // One asset that cannot be read fails the whole load, since sheets without it would show
        // wrong totals.
        if (!months)
            return DbError{months.error()};
        QHash<QString, AssetSnapshot> byKey;
        for (const AssetSnapshot& s : months.value()) {
            const QDate d = QDateTime::fromSecsSinceEpoch(s.time).date();
            // Should two snapshots fall in the same month, the later one in the list replaces the
            // earlier.
            byKey.insert(AssetLinePresenterImpl::_getMapKey(d.year(), d.month()), s);
        }
        monthsOfAsset << byKey;
    }

    // The pointers returned point into monthsOfAsset, which must not change from here on. The
    // const loop avoids a detach, and buildMonthSheet copies the snapshots it takes.
    const auto collect = [&](int y, int m) {
        const QString key = AssetLinePresenterImpl::_getMapKey(y, m);
        QList<const AssetSnapshot*> out;
        for (const QHash<QString, AssetSnapshot>& months : std::as_const(monthsOfAsset)) {
            const auto it = months.constFind(key);
            if (it != months.constEnd())
                out << &it.value();
        }
        return out;
    };

    std::shared_ptr<const BalanceSheet> last = buildMonthSheet(year - 1, 12, collect(year - 1, 12));
    QList<BalanceSheet> sheets;
    for (int month = 1; month <= lastMonth; ++month) {
        const QList<const AssetSnapshot*> snaps = collect(year, month);
        if (snaps.isEmpty())
            continue;
        const std::shared_ptr<BalanceSheet> sheet = buildMonthSheet(year, month, snaps);
        // The link must be set before the sheet is copied into the list, or the returned copy
        // would lack it.
        sheet->previous = last;
        sheets << *sheet;
        // A skipped month leaves last as it was: with no snapshots in March, April's previous is
        // February.
        last = sheet;
    }
    return sheets;
}

BalanceSheet AssetTrendDataLoader::liveSheet()
{
    AssetListOptions options;
    options.withDebtLoan = true;
    const DbResult<QList<Asset>> assets = AssetDao().listAllAssets(loaderUserId(), -1, options);
    // A failed read is treated as having no assets, so callers get a sheet built from an empty
    // list and no sign of the error.
    const QList<Asset> list = assets.ok() ? assets.value() : QList<Asset>();
    AssetStat stat;
    stat.setAssetList(list, Asset::kStatusNormal, true, true, CurrencyRateLoader::loadCurrencyMap(list));
    return BalanceSheet::newSheetFromAssetStat(stat, DateFilter::newMonthFilter());
}

bool AssetTrendDataLoader::hasDebtWithoutEndDate(const QList<BalanceSheet>& sheets)
{
    for (const BalanceSheet& sheet : sheets) {
        for (const BalanceSheetItemWrapper& row : sheet.items) {
            if (!row.snap || !row.snap->asset)
                continue;
            const Asset& a = *row.snap->asset;
            // A finished debt or loan with no extra data at all counts as having no finish time.
            // One match ends the search.
            if (a.isDebtLoan() && a.isFinished() && (!a.extra || !a.extra->ftime))
                return true;
        }
    }
    return false;
}

} // namespace zv
