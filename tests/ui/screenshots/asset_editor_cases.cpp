/*
 * Covers the screens for adding and editing an asset: type and bank choosers, account editor,
 * difference page, pay date sheet, and the grace period list and entry. Most cases start from a
 * backdrop and open a sheet over it; two build a column of widgets instead. Where a screen shows
 * stored data, the order is to sign in, save the rows, open the screen and wait for it to load.
 * The choosers also have their refresh time recorded before they open.
 */
#include "core/clock.h"
#include "core/core_hooks.h"
#include "core/shared_functions.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/asset_type_dao.h"
#include "db/bank_dao.h"
#include "db/grace_period_disable_dao.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/asset/asseticon/choose_bank_sheet.h"
#include "ui/asset/assettype/choose_asset_type_sheet.h"
#include "ui/asset/credit/graceperiod/credit_grace_period_entry.h"
#include "ui/asset/credit/graceperiod/grace_period_list_page.h"
#include "ui/asset/diff/asset_diff_hint_widget.h"
#include "ui/asset/diff/asset_diff_page.h"
#include "ui/asset/submit/set_credit_pay_date_sheet.h"
#include "ui/asset/submit/submit_asset_common_widget.h"
#include "ui/asset/submit/set_credit_limit_widget.h"
#include "ui/kit/base_page.h"
#include "ui/kit/show_sheet.h"

#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kEditorShotUser = QStringLiteral("shot-editor");

/// Signs the case's user in until the window goes.
void signInEditorUser(QWidget* window)
{
    // The hook is copied before it is replaced, and captured by value, since the handler runs
    // after this function has returned.
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kEditorShotUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
}

// A heading has a name but leaves its type unset, while shotKind fills both. The two share one
// flat list, and openTypeChooser puts each heading just ahead of its kinds.
AssetTypeWrapper shotHeading(const QString& name)
{
    AssetTypeWrapper w;
    w.name = name;
    return w;
}

AssetTypeWrapper shotKind(const QString& name, int type, int stype)
{
    AssetType t;
    t.name = name;
    t.type = type;
    t.stype = stype;
    t.icon = QString();
    AssetTypeWrapper w;
    w.name = name;
    w.type = t;
    return w;
}

/// A bank as the server lists it: its colour, and no logo to be had here.
Bank shotBank(const QString& name, const QString& name2, const QString& listType = QString(),
              const QString& colour = QString())
{
    Bank b;
    b.name = name;
    b.icon = QString();
    // Colour and second name are assigned only when given, so otherwise the defaults of Bank stay
    // in place. The list type is assigned even when the caller leaves it out.
    if (!colour.isEmpty())
        b.c = colour;
    if (!name2.isEmpty())
        b.name2 = name2;
    b.type = listType;
    return b;
}

Asset shotCard(qint64 id, const QString& name, int stateDay, const QString& payDate, int statein)
{
    Asset a(kEditorShotUser);
    a.assetId = id;
    a.name = name;
    a.icon = QString();
    a.type = Asset::kTypeCredit;
    a.stype = 21;
    // The balance follows from the id, so cards with different ids owe different sums: 601 gives
    // -60100 and 603 gives -60300.
    a.money = -100.0 * double(id);
    a.createtime = 1715000000 + id;
    CreditInfo credit;
    credit.statedate = stateDay;
    credit.paydate2 = payDate;
    credit.statein = statein;
    credit.limit = 20000;
    a.creditInfo = credit;
    return a;
}

void openTypeChooser(QWidget* window, const ScreenshotContext&)
{
    signInEditorUser(window);
    QVERIFY(
        AssetTypeDao()
            .saveAll({shotHeading(QStringLiteral("资金 Funds")), shotKind(QStringLiteral("现金 Cash"), 1, 11),
                      shotKind(QStringLiteral("储蓄卡 Debit card"), 1, 12),
                      shotKind(QStringLiteral("Alipay"), 1, 13), shotKind(QStringLiteral("WeChat"), 1, 14),
                      shotKind(QStringLiteral("Coins"), 4, 46), shotKind(QStringLiteral("Stocks"), 4, 41),
                      shotHeading(QStringLiteral("信用 Credit")),
                      shotKind(QStringLiteral("信用卡 Credit card"), 2, 21),
                      shotKind(QStringLiteral("Huabei"), 2, 22), shotHeading(QStringLiteral("充值 Recharge")),
                      shotKind(QStringLiteral("Transit card"), 3, 31), shotKind(QString(), 3, 32)},
                     true)
            .ok());
    // Marks the types as just refreshed, so that the sheet works from the rows saved above. It has
    // to come before the sheet is opened.
    recordExpire(QStringLiteral("time_refresh_assettypev3"));
    auto* sheet = ChooseAssetTypeSheetWidget::show(hostTop(window), {}, true);
    QVERIFY(sheet);
    QTRY_VERIFY(!sheet->isLoading());
}

void openBankChooser(QWidget* window, const ScreenshotContext&)
{
    signInEditorUser(window);
    QVERIFY(BankDao()
                .saveAll({shotBank(QStringLiteral("中国工商银行"), QStringLiteral("ICBC"), QString(),
                                   QStringLiteral("#C7000B")),
                          shotBank(QStringLiteral("招商银行"), QStringLiteral("China Merchants Bank"), QString(),
                                   QStringLiteral("#D7000F")),
                          shotBank(QStringLiteral("Bank of Communications"), QString(), QString(),
                                   QStringLiteral("#1D2088")),
                          shotBank(QStringLiteral("Gold"), QString(), QStringLiteral("coin")),
                          shotBank(QString(), QString())},
                         true)
                .ok());
    recordExpire(QStringLiteral("time_last_refresh_banks6"));
    // As the type chooser opens it: at full height.
    SheetOptions options;
    options.isFullHeight = true;
    QVERIFY(openSheet(
        hostTop(window),
        [](QWidget*) {
            return BasePage::create<ChooseBankSheetWidget>(ChooseBankSheetWidget::OnSelected{}, QString(),
                                                           QString());
        },
        options));
    auto* sheet = window->findChild<ChooseBankSheetWidget*>();
    QVERIFY(sheet);
    // Five banks are saved but four items are expected, so the sheet leaves one of them out. A
    // change to the saved list may need a change to this count.
    QTRY_COMPARE(sheet->items().size(), 4);
    QTRY_VERIFY(!sheet->isLoading());
}

// Stores three cards and a disable entry for 603, so the list has cards in both states. Call it
// after signing in and before the page or the entry is created, so that they find the rows and the
// switch in place.
void storeGraceCards()
{
    for (const Asset& a : {shotCard(601, QStringLiteral("招商银行 Visa"), 5, QStringLiteral("25"), 1),
                           shotCard(602, QStringLiteral("Mastercard 8841"), 20, QStringLiteral("10"), 0),
                           shotCard(603, QStringLiteral("交通银行"), 28, QStringLiteral("20d"), 1)})
        QVERIFY(AssetDao().insertOrReplace(a).ok());
    QVERIFY(GracePeriodDisableDao().saveAll({GracePeriodDisable(603)}, true).ok());
    UserApiConfigs::updateUserSwitch(QStringLiteral("graceperiod"), 1);
}

void openGraceList(QWidget* window, bool settingMode)
{
    signInEditorUser(window);
    storeGraceCards();
    QVERIFY(openSheet(hostTop(window), [](QWidget*) { return BasePage::create<GracePeriodListPage>(); }));
    auto* page = window->findChild<GracePeriodListPage*>();
    QVERIFY(page);
    QTRY_VERIFY(page->rows().has_value());
    // Setting mode is entered only once the rows have arrived. The short wait after it runs the
    // event loop, so that pending layout and paint events are handled before the shot.
    if (settingMode)
        page->enterSettingMode();
    QTest::qWait(20);
}

void openGraceListPlain(QWidget* window, const ScreenshotContext&)
{
    openGraceList(window, false);
}

void openGraceListSetting(QWidget* window, const ScreenshotContext&)
{
    openGraceList(window, true);
}

std::unique_ptr<QWidget> buildEditorPieces(const ScreenshotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addWidget(new AssetDiffHintWidget({}));
    Asset owner = shotCard(611, QStringLiteral("招商银行 Visa"), 5, QStringLiteral("25"), 1);
    // Three forms of the limit row: a limit of 12000, no limit but an owning card, and -1 with no
    // card. Here -1 is a value that is present, unlike nullopt.
    column->addWidget(new SetCreditLimitWidget(12000, std::nullopt), 0, Qt::AlignRight);
    column->addWidget(new SetCreditLimitWidget(std::nullopt, owner), 0, Qt::AlignRight);
    column->addWidget(new SetCreditLimitWidget(-1, std::nullopt), 0, Qt::AlignRight);
    column->addStretch(1);
    return hostPage(page);
}

// Puts just a stretch in the column, because the entry has to wait until fillGraceEntry has signed
// in and stored the cards.
std::unique_ptr<QWidget> buildGraceEntry(const ScreenshotContext&)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->addStretch(1);
    return hostPage(page);
}

void fillGraceEntry(QWidget* window, const ScreenshotContext&)
{
    signInEditorUser(window);
    storeGraceCards();
    QWidget* top = hostTop(window);
    auto* entry = BasePage::create<CreditGracePeriodEntry>(top);
    // Index 0 puts the entry above the stretch. The cast is unchecked, so the widget from hostTop
    // must have a QVBoxLayout like the one made in buildGraceEntry. The entry is tested at once,
    // without a wait, which is why the cards are stored first.
    static_cast<QVBoxLayout*>(top->layout())->insertWidget(0, entry);
    QVERIFY(entry->isShown());
}

void openCashEditor(QWidget* window, const ScreenshotContext&)
{
    signInEditorUser(window);
    SubmitAssetCommonOptions options;
    AssetType type;
    type.name = QStringLiteral("现金 Cash");
    type.type = Asset::kTypeCash;
    type.stype = 11;
    type.icon = QString();
    // The editor gets a type and no asset to edit, the opposite of openCardEditor.
    options.assetType = type;
    QVERIFY(SubmitAssetCommonWidget::show(hostTop(window), options));
}

void openCardEditor(QWidget* window, const ScreenshotContext&)
{
    signInEditorUser(window);
    Asset card = shotCard(621, QStringLiteral("招商银行信用卡 Visa"), 5, QStringLiteral("20d"), 1);
    card.remark = QStringLiteral("Main card");
    // The card is saved after its remark is set, and the same copy goes to the editor, so the
    // stored row and the edited asset agree.
    QVERIFY(AssetDao().insertOrReplace(card).ok());
    SubmitAssetCommonOptions options;
    options.editAsset = card;
    auto* editor = SubmitAssetCommonWidget::show(hostTop(window), options);
    QVERIFY(editor);
    QTest::qWait(30);
}

/// The card editor with the choice of how its limit is given open over it.
void openCardLimitChoice(QWidget* window, const ScreenshotContext& context)
{
    openCardEditor(window, context);
    // A failed QVERIFY leaves just the function it stands in, so openCardEditor can come back
    // without an editor. The lookup and check here catch that.
    auto* editor = window->findChild<SubmitAssetCommonWidget*>();
    QVERIFY(editor);
    editor->onLimitTap();
    QTest::qWait(30);
}

void openDiffPage(QWidget* window, const ScreenshotContext&)
{
    signInEditorUser(window);
    QVERIFY(AssetDiffPage::show(hostTop(window), {}, 75.25, 50));
    QTest::qWait(30);
}

// Needs no user and no stored rows: the date is passed in, and the callback does nothing because
// no choice is made.
void openPayDateSheet(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        return new SetCreditPayDateSheet(QStringLiteral("3d"), [](const QString&) {});
    }));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("asset_type_chooser"), hostBackdrop, openTypeChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_bank_chooser"), hostBackdrop, openBankChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("grace_period_list"), hostBackdrop, openGraceListPlain});
ZV_SCREENSHOT_CASE({QStringLiteral("grace_period_list_setting"), hostBackdrop, openGraceListSetting});
// With no fill function, the window is captured as it was built.
ZV_SCREENSHOT_CASE({QStringLiteral("asset_diff_hint_and_limit_rows"), buildEditorPieces, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("grace_period_entry"), buildGraceEntry, fillGraceEntry});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_editor_cash"), hostBackdrop, openCashEditor});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_editor_card"), hostBackdrop, openCardEditor});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_editor_card_limit_choice"), hostBackdrop, openCardLimitChoice});
ZV_SCREENSHOT_CASE({QStringLiteral("asset_diff_page"), hostBackdrop, openDiffPage});
ZV_SCREENSHOT_CASE({QStringLiteral("credit_pay_date_sheet"), hostBackdrop, openPayDateSheet});
