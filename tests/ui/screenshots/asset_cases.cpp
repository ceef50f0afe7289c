#include "core/clock.h"
#include "core/kv.h"
#include "i18n/s.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "model/asset_stat.h"
#include "ui/asset/build_asset_item.h"
#include "ui/asset/submit/asset_grid_widget.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/kit/base_page.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

Asset account(qint64 id, int type, const QString& name, double money)
{
    Asset a(QStringLiteral("u1"));
    a.assetId = id;
    a.type = type;
    // Each kind with the sub-type the editor gives it (cash, transit card,
    // fund), so the rows show the kinds' own icons.
    switch (type) {
    case Asset::kTypeCredit:
        a.stype = 21;
        break;
    case Asset::kTypeCash:
        a.stype = 11;
        break;
    case Asset::kTypeRecharge:
        a.stype = 31;
        break;
    case Asset::kTypeInvest:
        a.stype = 42;
        break;
    default:
        a.stype = 12;
        break;
    }
    a.name = name;
    a.money = money;
    a.createtime = id;
    return a;
}

Asset card(qint64 id, const QString& name, double money, double limit, int payInDays)
{
    Asset a = account(id, Asset::kTypeCredit, name, money);
    CreditInfo c;
    c.statedate = 1;
    c.limit = limit;
    const QDate due = Clock::instance().now().date().addDays(payInDays);
    // A fixed day of this month, or of the next when it falls there.
    c.paydate2 = QString::number(due.day());
    a.creditInfo = c;
    return a;
}

QList<Asset> accounts()
{
    Asset owner = card(1, QStringLiteral("招商银行信用卡 China Merchants"), -2350.5, 20000, 1);
    Asset shared = card(2, QStringLiteral("Visa 8841"), -600, -1, 12);
    shared.creditInfo->shareid = 1;
    Asset over = card(3, QStringLiteral("Mastercard"), -5300, 5000, 0);
    Asset cash = account(4, Asset::kTypeCash, QStringLiteral("现金 Cash"), 1288);
    Asset wallet = account(5, Asset::kTypeCash, QStringLiteral("Wallet"), 36.4);
    wallet.stype = 13;
    wallet.incount = 0;
    wallet.status = Asset::kStatusHidden;
    Asset card2 = account(6, Asset::kTypeRecharge, QStringLiteral("Transit card"), 80);
    Asset fund = account(7, Asset::kTypeInvest, QStringLiteral("Index fund"), 15000);
    Asset noLimit = card(8, QStringLiteral("Store card"), -120, -1, 40);
    noLimit.incount = 0;
    return {owner, shared, over, noLimit, cash, wallet, card2, fund};
}

/// A page holding a list of rows the way the asset screens stack them.
QWidget* rowsPage()
{
    auto* page = new QWidget;
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    QList<Asset> list = accounts();
    AssetStat stat;
    stat.setAssetList(list, -1, false, false);
    for (const Asset& a : stat.assetList())
        column->addWidget(buildAssetItem(a, {}));
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll);
    return page;
}

std::unique_ptr<QWidget> buildRows(const ScreenshotContext&)
{
    return hostPage(rowsPage());
}

void openChooser(QWidget* window, std::optional<QList<Asset>> given, bool canChooseNull,
                 int mode = ChooseAssetSheetWidget::kModeList)
{
    // The accounts as a list or a grid, not the display-mode question.
    KV::saveUserInt(QStringLiteral("choose_asset_mode"), mode);
    QVERIFY(openSheet(hostTop(window), [given, canChooseNull](QWidget*) {
        ChooseAssetSheetWidget::Options options;
        options.givenAssets = given;
        options.canChooseNull = canChooseNull;
        options.assetStatus = -1;
        return BasePage::create<ChooseAssetSheetWidget>(ChooseAssetSheetWidget::OnSelected(), options);
    }));
}

/// The rows are built after the sheet shows and the layer then grows to
/// them: drawn before that, a render catches the sheet half grown.
void waitRowsSettled(QWidget* window)
{
    auto* sheet = window->findChild<ChooseAssetSheetWidget*>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->list()->rowWidget(0));
    // A long list stops short of its hint (the sheet scrolls), so wait for
    // the geometry to hold still rather than for one height.
    QRect last;
    int still = 0;
    for (int i = 0; i < 60 && still < 3; ++i) {
        QTest::qWait(50);
        const QRect now(sheet->list()->mapTo(window, QPoint()), sheet->list()->size());
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

void showChooser(QWidget* window, const ScreenshotContext&)
{
    openChooser(window, accounts(), true);
    waitRowsSettled(window);
}

/// The grid as the application shows it: the chooser sheet in grid mode, a
/// dialog on wide windows and a bottom panel on narrow ones.
void showGridChooser(QWidget* window, const ScreenshotContext&)
{
    openChooser(window, accounts(), true, ChooseAssetSheetWidget::kModeGrid);
    auto* sheet = window->findChild<ChooseAssetSheetWidget*>();
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->grid());
    QTest::qWait(300);
}

void showEmptyChooser(QWidget* window, const ScreenshotContext&)
{
    openChooser(window, QList<Asset>(), true);
    waitRowsSettled(window);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_rows"), buildRows, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_grid"), hostBackdrop, showGridChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_chooser"), hostBackdrop, showChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_chooser_empty"), hostBackdrop, showEmptyChooser});
