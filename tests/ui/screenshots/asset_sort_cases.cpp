/*
 * Registers one screenshot case that shows the asset order page with its last row moved to the
 * top. The build step only creates and hosts the page. The fill step then switches the user hook,
 * stores four accounts for that user, loads them into the page's state and applies the move, and
 * it needs that order because the move works on loaded rows.
 */
#include "core/core_hooks.h"
#include "db/asset_dao.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/kit/order/order_list_view.h"
#include "ui/asset/sort/asset_sort_page.h"
#include "ui/asset/sort/asset_sort_page_state.h"
#include "ui/kit/base_page.h"

#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kSortUser = QStringLiteral("shot-sort-user");

Asset sortAccount(qint64 id, int type, const QString& name, double money, int sort)
{
    Asset a(kSortUser);
    a.assetId = id;
    a.type = type;
    a.stype = type == Asset::kTypeCredit ? 21 : 12;
    a.name = name;
    a.icon = QString();
    a.money = money;
    a.sort = sort;
    // Ids double as an offset in seconds, so account 401 is created at 1715000401 and no two of
    // the accounts share a creation time.
    a.createtime = 1715000000 + id;
    return a;
}

std::unique_ptr<QWidget> buildSort(const ScreenshotContext&)
{
    return hostPage(BasePage::create<AssetSortPage>(int(Asset::kTypeCash), -1, int(Asset::kStatusNormal)));
}

/// The order page after the user dragged the last account to the top: the
/// hint over the rows and the save button below them.
void fillSort(QWidget* window, const ScreenshotContext&)
{
    // The former hook is copied into the destroyed handler, so the override ends with the window
    // and later cases get the earlier user back.
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kSortUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
    for (const Asset& a :
         {sortAccount(401, Asset::kTypeCash, QStringLiteral("现金 Cash"), 1288, 0),
          sortAccount(402, Asset::kTypeCash, QStringLiteral("Wallet"), 36.4, 1),
          sortAccount(403, Asset::kTypeCash, QStringLiteral("工商银行 ICBC salary account"), 5200, 2),
          sortAccount(404, Asset::kTypeCash, QStringLiteral("Savings"), 120000, 3)})
        QVERIFY(AssetDao().insertOrReplace(a).ok());
    auto* page = window->findChild<AssetSortPage*>();
    QVERIFY(page);
    page->state()->loadFromDB();
    // Rows count from zero: 3 is Savings, the account stored with sort 3, and 0 is the place above
    // Cash.
    page->state()->onSortChanged(3, 0);
    QCOMPARE(page->list()->rowCount(), 4);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_sort"), buildSort, fillSort});
