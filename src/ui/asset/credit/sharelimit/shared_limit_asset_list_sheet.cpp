/*
 * Gives the list sheet base its title, rows and row widgets for the cards that share a limit; the
 * rows come from one local query, and the two API hooks answer "no refresh" and "nothing".
 */
#include "ui/asset/credit/sharelimit/shared_limit_asset_list_sheet.h"

#include "db/asset_dao.h"
#include "i18n/s.h"
#include "ui/asset/asset_credit_widget.h"

#include <QDebug>

namespace zv {

namespace {

AbsListSheetWidget::Params sharedLimitParams(const std::optional<QString>& title)
{
    AbsListSheetWidget::Params params;
    // Only an absent title takes the default; an empty string is kept as it is.
    params.title = title.value_or(S::account_credit_limit_shared_list_title());
    return params;
}

} // namespace

SharedLimitAssetListSheet::SharedLimitAssetListSheet(Key key, Asset asset, std::optional<QString> title)
    : AbsListSheetState<Asset>(key, sharedLimitParams(title), std::nullopt), m_asset(std::move(asset))
{
    setObjectName(QStringLiteral("SharedLimitAssetListSheet"));
}

QCoro::Task<std::optional<SharedLimitAssetListSheet::Items>> SharedLimitAssetListSheet::loadFromDB()
{
    const DbResult<std::optional<QList<Asset>>> shared = AssetDao().loadSharedLimitAsset(m_asset);
    if (!shared.ok()) {
        qWarning() << "shared-limit cards:" << shared.error();
        // A failed read and a query without a value both end as an empty list, not as `nullopt`;
        // only the log tells them apart.
        co_return Items();
    }
    co_return shared.value().value_or(Items());
}

QCoro::Task<bool> SharedLimitAssetListSheet::needRefresh(std::optional<Items>)
{
    co_return false;
}

QCoro::Task<std::optional<SharedLimitAssetListSheet::Items>> SharedLimitAssetListSheet::loadFromAPI()
{
    co_return std::nullopt;
}

QWidget* SharedLimitAssetListSheet::buildItem(const Asset& asset, int)
{
    AssetCreditWidget::Options options;
    options.showHideLabel = true;
    return new AssetCreditWidget(asset, options);
}

} // namespace zv
