/*
 * Tests the account detail pages, from the figures in the header card to the bill list, the
 * buttons, deletion and routing. Header figures are checked on plain AssetDetailHeader values,
 * without a page. The page tests store what they need first, then call open, which pushes the page
 * over a root and waits for its first read. After that they send events or click, and read the
 * outcome from the page's state, its list model, the recorded NamedPages openings or the
 * navigator's top page. The clock, user and confirmation code set in init hold for the whole test.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/format_money.h"
#include "core/user_api_configs.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/currency_helper.h"
#include "model/billlist/abs_bill_group.h"
#include "model/installment.h"
#include "support/asset_screen_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/bill_group_in_out_widget.h"
#include "ui/asset/credit/sharelimit/shared_limit_asset_list_sheet.h"
#include "ui/asset/detail/abs_asset_detail_state.h"
#include "ui/asset/detail/asset_detail_entry_button2.h"
#include "ui/asset/detail/asset_detail_header.h"
#include "ui/asset/detail/asset_detail_header_widget.h"
#include "ui/asset/detail/asset_detail_list_view.h"
#include "ui/asset/detail/asset_detail_screens.h"
#include "ui/asset/detail/common_asset_detail_page.h"
#include "ui/asset/detail/credit_asset_detail_page.h"
#include "ui/asset/list/asset_info_sheet.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/text_field_alert_content.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

// Accounts, bills and the user hook must agree on this id, so the test data belongs to the user
// the pages see.
const QString kDetailUser = QStringLiteral("61");
// Handed out by the confirmation code source and typed back in the deletion test.
constexpr int kDetailCode = 2468;

Asset detailCash(qint64 id, double money = 100)
{
    Asset a(kDetailUser);
    a.assetId = id;
    a.name = QStringLiteral("Wallet %1").arg(id);
    a.icon = QString();
    a.type = Asset::kTypeCash;
    a.stype = 12;
    a.money = money;
    return a;
}

// A cash account turned into a card. Negative money is debt; a limit or statement day of -1 and an
// empty pay date are the "not set" cases.
Asset detailCard(qint64 id, double money, double limit = 5000, int stateDay = 5,
                 std::optional<QString> payDate = QStringLiteral("20"))
{
    Asset a = detailCash(id, money);
    a.name = QStringLiteral("Card %1").arg(id);
    a.type = Asset::kTypeCredit;
    a.stype = 21;
    CreditInfo credit;
    credit.limit = limit;
    credit.statedate = stateDay;
    credit.paydate2 = std::move(payDate);
    a.creditInfo = credit;
    return a;
}

// Counts towards the header by default. A done status or an inCount of 0 takes the plan out of the
// sum.
Installment plan(double money, double fee, int status = Installment::kStatusRunning, int inCount = 1)
{
    Installment p;
    p.money = money;
    p.fee = fee;
    p.status = status;
    p.inCount = inCount;
    return p;
}

Bill detailBill(qint64 id, qint64 assetId, double money, qint64 time)
{
    Bill b = makeBill(id, Bill::kSpend, money, time);
    b.userid = kDetailUser;
    b.bookId = 1;
    b.assetid = assetId;
    b.status = Bill::kStatusChanged;
    return b;
}

/// The display rows of a page's list: "G" for a group header, "B" for a bill.
QString rowKinds(const AbsAssetDetailPage* page)
{
    QString out;
    for (const BillListRow& row : page->list()->billModel().rows())
        out += row.isGroup() ? QLatin1Char('G') : QLatin1Char('B');
    return out;
}

// Groups come in row order, so index 0 is the newest month. The shared pointers keep them alive if
// the page reloads its rows.
QList<std::shared_ptr<AbsBillGroup>> groupsOf(const AbsAssetDetailPage* page)
{
    QList<std::shared_ptr<AbsBillGroup>> out;
    for (const BillListRow& row : page->list()->billModel().rows())
        if (row.group)
            out << row.group;
    return out;
}

QStringList buttonNames(const AssetDetailHeaderWidget* header)
{
    QStringList out;
    for (const AssetDetailEntryButton2* b : header->entryButtons())
        out << b->objectName();
    return out;
}

} // namespace

// Lets an Asset travel in a QVariant, as the data columns, the event payloads and the page
// arguments need. It has to stand before the first such use.
Q_DECLARE_METATYPE(zv::Asset)

class TestAssetDetailPages : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_screen;
    std::unique_ptr<PageHost> m_host;
    // Set anew by each test that opens a page, and read only after that.
    QWidget* m_root = nullptr;

    /// Opens the page over a root page and waits for its first read.
    template <typename Page> Page* open(const Asset& asset, QSize size = {1280, 800})
    {
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("AssetListPage"));
        m_host = std::make_unique<PageHost>(m_root, size);
        auto* page = BasePage::create<Page>(asset);
        PageNavigator::of(m_root)->push(page);
        // QTRY_COMPARE leaves its function with a plain return, which open cannot do because it
        // returns a page. The lambda takes that return, so after a timeout the failure is recorded
        // and open still hands back the page.
        [&] { QTRY_COMPARE(page->state().refreshCount(), 1); }();
        return page;
    }
    static ModalOverlay* top(QWidget* context) { return ModalOverlay::topOf(context); }
    static ZVDialogReact* reactDialog(QWidget* context) { return topReactDialog(context); }
    static TextFieldAlertContent* codeDialog(QWidget* context) { return topCodeDialog(context); }
    // A failed save is recorded, but QVERIFY returns from this helper alone and the calling test
    // runs on.
    static void saveBills(const QList<Bill>& bills) { QVERIFY(BillDao().saveAll(bills).ok()); }

private Q_SLOTS:
    void init()
    {
        // Fixed at noon on 20 May 2026, so the May 2026 bills below fall in the current month and
        // those of 2025 in an earlier year.
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 20), QTime(12, 0)).toMSecsSinceEpoch());
        m_screen = std::make_unique<AssetScreenFixture>(kDetailUser, QStringLiteral("assetdetailpages"));
        QVERIFY(m_screen->ready);
        CoreHooks::userId = [] { return kDetailUser; };
        setConfirmCodeSource([] { return kDetailCode; });
    }
    void cleanup()
    {
        setConfirmCodeSource({});
        // The pages go first, while the fixture, the hooks and the clock they work with still
        // stand. The rest follows, with the clock last as it was made first.
        m_host.reset();
        m_screen.reset();
        CoreHooks::reset();
        m_clock.reset();
    }

    // The header's values.

    void header_data()
    {
        QTest::addColumn<Asset>("asset");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("shown");
        QTest::addColumn<double>("installment"); // 0: no tile
        QTest::addColumn<bool>("surplus");

        // Money and fee of a counted plan both add to the debt: -600 - (140 + 10) = -750, and the
        // tile shows 150.
        Asset owing = detailCard(1, -600);
        owing.installmentList = QList<Installment>{plan(140, 10)};
        QTest::newRow("debt with a counted plan")
            << owing << S::account_credit_debt() << -750.0 << 150.0 << false;
        // One plan is done and the other has an inCount of 0, so neither counts: the debt stays at
        // -600 and there is no tile.
        Asset cancelled = detailCard(1, -600);
        cancelled.installmentList = QList<Installment>{plan(140, 10, Installment::kStatusDone),
                                                       plan(50, 0, Installment::kStatusRunning, 0)};
        QTest::newRow("plans cancelled or not counted")
            << cancelled << S::account_credit_debt() << -600.0 << 0.0 << false;
        QTest::newRow("no debt") << detailCard(1, 0) << S::asset_credit_no_debt() << 0.0 << 0.0 << false;
        QTest::newRow("surplus") << detailCard(1, 30) << S::asset_credit_over() << 30.0 << 0.0 << true;
        QTest::newRow("cash in the red keeps its caption")
            << detailCash(1, -20) << S::yue() << -20.0 << 0.0 << false;
        // Plans lower a cash balance in the same way, 300 - 100 = 200, but the caption does not
        // change.
        Asset cashWithPlan = detailCash(1, 300);
        cashWithPlan.installmentList = QList<Installment>{plan(100, 0)};
        QTest::newRow("cash with a plan") << cashWithPlan << S::yue() << 200.0 << 100.0 << false;
    }
    void header()
    {
        QFETCH(Asset, asset);
        QFETCH(QString, caption);
        QFETCH(double, shown);
        QFETCH(double, installment);
        QFETCH(bool, surplus);
        const AssetDetailHeader h = AssetDetailHeader::of(asset);
        QCOMPARE(h.caption, caption);
        MoneyFormatOptions options;
        // The expected texts use the sign looked up for the same account, so this test checks
        // amounts and captions whatever sign is shown.
        options.currencySign = CurrencyHelper::getAssetSign(&asset);
        QCOMPARE(h.money, formatMoney(shown, options));
        // 0 in the column stands for no tile, so the header must then hold no text at all instead
        // of a zero amount.
        QCOMPARE(h.installment.has_value(), installment > 0);
        if (installment > 0)
            QCOMPARE(*h.installment, S::asset_detail_has_installment_prefix() +
                                         formatMoney(installment, options) +
                                         S::asset_detail_has_installment_suffix());
        QCOMPARE(h.captionKind == AssetDetailHeader::CaptionKind::Surplus, surplus);
        QCOMPARE(h.isCredit, asset.type == Asset::kTypeCredit);
    }

    void headerWritesTheCurrencySign()
    {
        // The done-when figures with the base currency's sign shown.
        UserApiConfigs::updateUserSwitch(QStringLiteral("mcurrency"), 1);
        // The expected texts are written out here, as the table test builds its own with
        // formatMoney and would not notice a change in the format. -600 - 150 gives -750.
        Asset owing = detailCard(1, -600);
        owing.currency = QStringLiteral("CNY");
        owing.installmentList = QList<Installment>{plan(150, 0)};
        const AssetDetailHeader h = AssetDetailHeader::of(owing);
        QCOMPARE(h.money, QStringLiteral("-¥750.00"));
        QCOMPARE(*h.installment, QStringLiteral("( ¥150.00 installment)"));
    }

    void cardColumns_data()
    {
        QTest::addColumn<Asset>("asset");
        QTest::addColumn<QString>("limitCaption");
        QTest::addColumn<double>("limit"); // below 0: not set
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("repayment");

        // Zero is a real limit and is shown as an amount; a negative column value stands for "not
        // set".
        QTest::newRow("limit 0 is set")
            << detailCard(1, 0, 0) << S::account_credit_limit_short() << 0.0 << false << "05"
            << "20";
        QTest::newRow("no limit") << detailCard(1, 0, -1) << S::account_credit_limit_short() << -1.0 << false
                                  << "05"
                                  << "20";
        QTest::newRow("no statement day") << detailCard(1, 0, 100, -1) << S::account_credit_limit_short()
                                          << 100.0 << false << S::common_not_set() << "20";
        // A plain day is padded to two digits, so "5" becomes "05".
        QTest::newRow("pay date 5") << detailCard(1, 0, 100, 12, QStringLiteral("5"))
                                    << S::account_credit_limit_short() << 100.0 << false << "12"
                                    << "05";
        // A trailing "d" turns into a leading plus sign, and the number is padded as a plain day
        // is: "20d" gives "+20" and "3d" gives "+03".
        QTest::newRow("pay date 20d") << detailCard(1, 0, 100, 12, QStringLiteral("20d"))
                                      << S::account_credit_limit_short() << 100.0 << false << "12"
                                      << "+20";
        QTest::newRow("pay date 3d") << detailCard(1, 0, 100, 12, QStringLiteral("3d"))
                                     << S::account_credit_limit_short() << 100.0 << false << "12"
                                     << "+03";
        QTest::newRow("no pay date") << detailCard(1, 0, 100, 12, std::nullopt)
                                     << S::account_credit_limit_short() << 100.0 << false << "12"
                                     << S::common_not_set();
        // The card's own limit of 50 must not appear. Its shareid and sharedOwner point to the
        // main card, whose 8000 is shown instead.
        Asset sharing = detailCard(2, -10, 50);
        sharing.creditInfo->shareid = 1;
        sharing.creditInfo->sharedOwner = std::make_shared<const Asset>(detailCard(1, 0, 8000));
        QTest::newRow("shared: the main card's limit")
            << sharing << S::account_credit_limit_shared() << 8000.0 << true << "05"
            << "20";
        // The main card has neither a shareid nor a sharedOwner here; a sharedBalance is enough
        // for its limit to count as shared. The limit shown is its own.
        Asset owner = detailCard(1, 0, 8000);
        owner.creditInfo->sharedBalance = -300;
        QTest::newRow("main card of a shared limit")
            << owner << S::account_credit_limit_shared() << 8000.0 << true << "05"
            << "20";
    }
    void cardColumns()
    {
        QFETCH(Asset, asset);
        QFETCH(QString, limitCaption);
        QFETCH(double, limit);
        QFETCH(bool, shared);
        QFETCH(QString, statement);
        QFETCH(QString, repayment);
        const AssetDetailHeader h = AssetDetailHeader::of(asset);
        QCOMPARE(h.limit.caption, limitCaption);
        QCOMPARE(h.limit.isSet, limit >= 0);
        MoneyFormatOptions options;
        options.currencySign = CurrencyHelper::getAssetSign(&asset);
        QCOMPARE(h.limit.value, limit >= 0 ? formatMoney(limit, options) : S::common_not_set());
        QCOMPARE(h.sharedLimit, shared);
        QCOMPARE(h.statement.value, statement);
        // The flag has to agree with the text, because the widget test below expects set and unset
        // values to be drawn in different weights.
        QCOMPARE(h.statement.isSet, statement != S::common_not_set());
        QCOMPARE(h.repayment.value, repayment);
        QCOMPARE(h.repayment.isSet, repayment != S::common_not_set());
        // The static helper must give the same text as the column, "not set" included.
        QCOMPARE(AssetDetailHeader::getPayDate(asset), repayment);
    }

    void headerWidgetDrawsWhatIsSet()
    {
        // A cash account has no card columns, and without a plan there is no installment tile
        // either.
        const AssetDetailHeaderWidget common(AssetDetailHeader::of(detailCash(1)), {});
        QVERIFY(common.columns().isEmpty());
        QVERIFY(!common.installmentTile());

        const AssetDetailHeaderWidget card(AssetDetailHeader::of(detailCard(1, 0, 100, 12, std::nullopt)),
                                           {});
        // A missing pay date leaves its column in place, last of the three, with the "not set"
        // text in it.
        QCOMPARE(card.columns().size(), 3);
        QCOMPARE(card.columns().at(2)->valueLabel()->text(), S::common_not_set());
        // Set values are bold, "Not set" is not.
        QCOMPARE(card.columns().at(1)->valueLabel()->font().weight(), QFont::Bold);
        QVERIFY(card.columns().at(2)->valueLabel()->font().weight() < QFont::Bold);
        // The limit can be tapped only when it is shared, which this card's is not.
        QVERIFY(!card.limitTap());
    }

    void entryButtons_data()
    {
        QTest::addColumn<bool>("assetRecord");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("net-worth records off") << false << QStringList{"statButton", "editButton"};
        QTest::newRow("net-worth records on")
            << true << QStringList{"trendButton", "statButton", "editButton"};
    }
    void entryButtons()
    {
        QFETCH(bool, assetRecord);
        QFETCH(QStringList, buttons);
        // Switched before the page opens, so its first header is already made with the right
        // buttons.
        UserApiConfigs::updateUserSwitch(QStringLiteral("assetrecord"), assetRecord ? 1 : 0);
        const Asset asset = detailCash(3);
        auto* page = open<CommonAssetDetailPage>(asset);
        AssetDetailHeaderWidget* header = page->headerWidget();
        QCOMPARE(buttonNames(header), buttons);
        // The outer buttons take the card's bottom corners.
        QCOMPARE(header->entryButtons().first()->shape(), (CornerRadii{0, 0, 8, 0}));
        QCOMPARE(header->entryButtons().last()->shape(), (CornerRadii{0, 0, 0, 8}));
        // With three buttons the middle one touches no corner of the card, so it has no rounding.
        if (assetRecord)
            QCOMPARE(header->entryButtons().at(1)->shape(), CornerRadii());

        // Clicked in order, so the recorded openings can be compared as a sequence: trend,
        // statistics, edit, with the trend page left out when records are off.
        for (AssetDetailEntryButton2* b : header->entryButtons())
            QTest::mouseClick(b, Qt::LeftButton);
        QStringList opened;
        for (const NamedPages::Opened& o : NamedPages::opened()) {
            opened << o.name;
            // Every page opened from the header must be given this account, not just the right
            // name.
            QCOMPARE(o.args.value(QStringLiteral("asset")).value<Asset>().assetId, 3);
        }
        QCOMPARE(opened, assetRecord ? (QStringList{"AssetLinePage", "SingleStatPage", "SubmitAssetCommonWidget"})
                                     : (QStringList{"SingleStatPage", "SubmitAssetCommonWidget"}));
    }

    void installmentTileOpensTheInstallments()
    {
        Asset card = detailCard(4, -100);
        card.installmentList = QList<Installment>{plan(60, 0)};
        auto* page = open<CreditAssetDetailPage>(card);
        // The tile exists because the plan of 60 is running and counted; without such a plan this
        // would be null.
        TapSurface* tile = page->headerWidget()->installmentTile();
        QVERIFY(tile);
        tile->tap();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kRepeatTaskTab));
        QCOMPARE(NamedPages::opened().at(0).args.value(QStringLiteral("initialTab")).toInt(), 0);
    }

    void sharedLimitOpensTheSharedCards()
    {
        Asset owner = detailCard(1, 0, 8000);
        Asset sharing = detailCard(2, -50, 50);
        sharing.creditInfo->shareid = 1;
        sharing.creditInfo->sharedOwner = std::make_shared<const Asset>(owner);
        // Both cards are stored before the page opens, so the main card can be found in the
        // database as well as through the sharedOwner copy.
        QVERIFY(AssetDao().insertOrReplace(owner).ok());
        QVERIFY(AssetDao().insertOrReplace(sharing).ok());
        auto* page = open<CreditAssetDetailPage>(sharing);
        QVERIFY(page->headerWidget()->limitTap());
        page->headerWidget()->limitTap()->tap();
        QTRY_VERIFY(top(page));
        auto* sheet = top(page)->findChild<SharedLimitAssetListSheet*>();
        QVERIFY(sheet);
        // The sheet is opened for the card the page shows, not for the main card that owns the
        // limit.
        QCOMPARE(sheet->asset().assetId, 2);
    }

    // The bill list.

    void onlyTheFirstGroupOpensAndATappedOneStaysOpen()
    {
        const Asset asset = detailCash(7);
        // Two bills in May, one in April and one in March belong to account 7. The May bill of
        // account 8 must stay out of the list.
        saveBills({detailBill(1, 7, 10, localTime(2026, 5, 3)), detailBill(2, 7, 11, localTime(2026, 5, 2)),
                   detailBill(3, 7, 12, localTime(2026, 4, 9)), detailBill(4, 7, 13, localTime(2026, 3, 9)),
                   detailBill(5, 8, 99, localTime(2026, 5, 4))});
        auto* page = open<CommonAssetDetailPage>(asset);
        // The May header with its two bills, then April and March closed.
        QCOMPARE(rowKinds(page), QStringLiteral("GBBGG"));
        const auto groups = groupsOf(page);
        QCOMPARE(groups.size(), 3);
        QVERIFY(!page->state().billList().isGroupCollapsed(*groups.at(0)));
        QVERIFY(page->state().billList().isGroupCollapsed(*groups.at(1)));

        // A tap on the April header (through its widget) opens it.
        page->list()->ensureGroupWidgets();
        // Row 3 is April: row 0 is the May header and rows 1 and 2 are its bills. The widget is
        // waited for, as headers are made on demand.
        QTRY_VERIFY(page->list()->groupWidget(3));
        page->list()->groupWidget(3)->tap();
        QTRY_COMPARE(rowKinds(page), QStringLiteral("GBBGBG"));

        // Another account's bill reloads the page; April stays open.
        saveBills({detailBill(6, 7, 14, localTime(2026, 4, 10))});
        // Bill 6 is on account 7 and dated in April, so the open April group grows from one bill
        // to two. If the reload had closed it, the rows would read "GBBGG" again.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        // Compared without waiting: the reload is over when sendEvent returns.
        QCOMPARE(page->state().refreshCount(), 2);
        QCOMPARE(rowKinds(page), QStringLiteral("GBBGBBG"));

        // An event about another account changes nothing.
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"), QVariant::fromValue(detailCash(8)));
        // The payload was account 8, so the count must not move.
        QCOMPARE(page->state().refreshCount(), 2);
        // Its own account's new copy renames the bar.
        Asset renamed = asset;
        // The copy keeps id 7, and the page takes it as its own account by that id.
        renamed.name = QStringLiteral("Renamed");
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"), QVariant::fromValue(renamed));
        QCOMPARE(page->state().refreshCount(), 3);
        QCOMPARE(page->appBar()->titleLabel()->text(), QStringLiteral("Renamed"));
    }

    void headerCardStaysUntilTheAccountChanges()
    {
        const Asset asset = detailCash(7, 100);
        saveBills({detailBill(1, 7, 10, localTime(2026, 5, 3))});
        auto* page = open<CommonAssetDetailPage>(asset);
        // A QPointer turns null when the card is destroyed, which tells a kept card from a new one
        // that looks the same.
        const QPointer<AssetDetailHeaderWidget> first = page->headerWidget();
        QVERIFY(first);
        const QString shown = first->moneyLabel()->text();

        // A reload of the bills keeps the card, still on screen at the top.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.add"));
        QCOMPARE(page->state().refreshCount(), 2);
        // deleteLater works through posted events. Sending them now destroys a card that was
        // already given up, so the next check cannot pass just because its deletion is still
        // waiting.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(first);
        QCOMPARE(page->headerWidget(), first.data());
        QTRY_VERIFY(first->isVisible());
        QCOMPARE(page->list()->header()->geometry().top(), 0);
        QVERIFY(page->list()->header()->height() > 0);

        // A new balance makes a new card with it; the old one goes.
        EventBus::eventBus().sendEvent(QStringLiteral("asset.submit"),
                                       QVariant::fromValue(detailCash(7, 250)));
        QCOMPARE(page->state().refreshCount(), 3);
        // The page has its new card at once, while the old one may live a little longer; that is
        // why its end is waited for below.
        QVERIFY(page->headerWidget() != first.data());
        QVERIFY(page->headerWidget()->moneyLabel()->text() != shown);
        QTRY_VERIFY(!first);
        QTRY_VERIFY(page->headerWidget()->isVisible());
    }

    void rowsAreBuiltOnlyWhenShown()
    {
        const Asset asset = detailCash(9);
        QList<Bill> bills;
        for (int i = 0; i < 400; ++i) {
            // Days 1 to 18 and hours 1 to 20 keep all 400 bills in May and before the fixed clock.
            bills << detailBill(100 + i, 9, 1 + i, localTime(2026, 5, 1 + i % 18, 1 + i % 20));
            // The remark shows how a bill was read: an outline leaves it empty, a whole reading
            // fills it.
            bills.last().remark = QStringLiteral("r%1").arg(100 + i);
        }
        // One bill in each of four older months gives four closed groups. These bills have no
        // remark, but they have no rows while their groups stay closed.
        for (int m = 1; m <= 4; ++m)
            bills << detailBill(900 + m, 9, 5, localTime(2025, m, 3));
        saveBills(bills);
        auto* page = open<CommonAssetDetailPage>(asset, {400, 860});
        // The May header, its 400 bills and four closed headers make 405 rows. The model knows
        // them all, though few have a widget.
        QCOMPARE(page->list()->billModel().rowCount(), 1 + 400 + 4);
        // Gives the event loop time to lay out and paint the first screen, which is what builds
        // rows.
        QTest::qWait(50);
        page->list()->ensureGroupWidgets();
        const int built = page->list()->billModel().builtCount();
        QVERIFY2(built > 0 && built < 60, qPrintable(QString::number(built)));
        // The month was read in outline: only rows about to be drawn were read whole.
        const BillListModel& model = page->list()->billModel();
        const auto checkBuiltRowsWhole = [&model] {
            for (int row = 0; row < model.rowCount(); ++row) {
                if (model.isGroup(row) || !model.isBuilt(row))
                    continue;
                const BillItemRow* drawn = model.billRow(row);
                QCOMPARE(drawn->remark, model.rows().at(row).bill->remark);
                // Needed besides the comparison above, which would also hold if both remarks were
                // empty, as they are for a bill read in outline.
                QVERIFY2(drawn->remark, qPrintable(QString::number(row)));
            }
        };
        checkBuiltRowsWhole();
        // The rows on the screen were read whole together, and nothing
        // below the screen.
        const qsizetype whole = page->state().billList().completedIds().size();
        // At least the built rows must be read whole; two more are allowed, but not a further
        // screen of them.
        QVERIFY2(whole >= built && whole <= built + 2,
                 qPrintable(QStringLiteral("%1 whole, %2 built").arg(whole).arg(built)));
        // Row 200 lies far below the fewer than 60 built rows, so its bill must still be an
        // outline.
        QVERIFY(!model.rows().at(200).bill->remark);
        // The older months' headers are not made until scrolled to.
        QCOMPARE(page->list()->groupWidgetCount(), 1);
        page->list()->scrollToBottom();
        page->list()->ensureGroupWidgets();
        // Reaching the end brings the older headers into view, and their widgets are made then.
        QTRY_VERIFY(page->list()->groupWidgetCount() >= 4);
        checkBuiltRowsWhole();
    }

    void openingAGroupKeepsItsHeaderInPlace()
    {
        const Asset asset = detailCash(10);
        QList<Bill> bills;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 3; ++d)
                bills << detailBill(m * 10 + d, 10, m + d, localTime(2025, m, d * 5));
        saveBills(bills);
        auto* page = open<CommonAssetDetailPage>(asset, {400, 860});
        AssetDetailListView* list = page->list();
        // Scroll an older month's header to the top of the view.
        const int row = 3 + 6; // December open (header and 3 bills), then November .. July
        QVERIFY(page->list()->billModel().isGroup(row));
        // View indexes count positions, not rows, so the row has to go through positionOfRow
        // first.
        list->scrollTo(list->model()->index(list->positionOfRow(row), 0), QAbstractItemView::PositionAtTop);
        list->ensureGroupWidgets();
        QTRY_VERIFY(list->groupWidget(row));
        // Measured, not taken as 0: a list with little left below the header cannot scroll it all
        // the way to the top.
        const int before = list->visualRect(list->model()->index(list->positionOfRow(row), 0)).top();
        list->groupWidget(row)->tap();
        // Twelve headers, three December bills and three June bills make 18 rows, up from 15.
        QTRY_COMPARE(page->list()->billModel().rowCount(), 12 + 6);
        const int after = list->visualRect(list->model()->index(list->positionOfRow(row), 0)).top();
        // Two pixels of drift are allowed. The rows inserted below the header must not push it
        // away from where it was tapped.
        QVERIFY2(qAbs(after - before) <= 2, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(after)));
        QVERIFY(!page->list()->billModel().isGroup(row + 1));
    }

    // Bottom buttons.

    void bottomButtons_data()
    {
        QTest::addColumn<bool>("credit");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("initType");
        QTest::addColumn<bool>("initAsset");
        QTest::addColumn<bool>("transferIn");
        QTest::newRow("common: add a bill") << false << 0 << 0 << true << false;
        QTest::newRow("card: add a bill") << true << 0 << 0 << true << false;
        // For a repayment the card receives the money, so its id goes in as the transfer target
        // and the editor gets no initial account.
        QTest::newRow("card: repayment") << true << 1 << 2 << false << true;
    }
    void bottomButtons()
    {
        QFETCH(bool, credit);
        QFETCH(int, button);
        QFETCH(int, initType);
        QFETCH(bool, initAsset);
        QFETCH(bool, transferIn);
        // The two branches give different page types, so one is cast to the shared base for the
        // conditional to have a common type.
        AbsAssetDetailPage* page =
            credit ? static_cast<AbsAssetDetailPage*>(open<CreditAssetDetailPage>(detailCard(5, -10)))
                   : open<CommonAssetDetailPage>(detailCash(5));
        QCOMPARE(page->bottomButtons().size(), credit ? 2 : 1);
        QTest::mouseClick(page->bottomButtons().at(button), Qt::LeftButton);
        // The editor must be on top of the navigator right after the click; another page there
        // makes the cast null.
        auto* editor = qobject_cast<SubmitBillPage*>(PageNavigator::of(m_root)->top());
        QVERIFY(editor);
        const SubmitBillArgs& args = editor->state().args();
        QCOMPARE(args.initType, initType);
        // Both ids are compared, so an account passed in the wrong role fails as surely as a
        // missing one.
        QCOMPARE(args.initAssetId, initAsset ? std::optional<qint64>(5) : std::nullopt);
        QCOMPARE(args.transferInAssetId, transferIn ? std::optional<qint64>(5) : std::nullopt);
    }

    // Settings and deletion.

    void deletionFromSettings_data()
    {
        QTest::addColumn<int>("failCode");
        QTest::newRow("deleted: the page closes") << 0;
        QTest::newRow("refused: the page stays") << 500;
    }
    void deletionFromSettings()
    {
        QFETCH(int, failCode);
        const Asset asset = detailCash(11);
        // The account goes into the local database and into the fixture's asset service, so both
        // know it before the page asks for its deletion.
        QVERIFY(AssetDao().insertOrReplace(asset).ok());
        m_screen->assets.setAssets(kDetailUser, 0, {asset.toJson()});
        if (failCode)
            m_screen->assets.failDeleteWith(failCode);
        auto* page = open<CommonAssetDetailPage>(asset);
        // Follows the page through its deletion, after which the plain pointer must not be used.
        QPointer<QWidget> alive(page);
        page->openSettings();
        QTRY_VERIFY(top(page));
        auto* sheet = top(page)->findChild<AssetInfoSheet*>();
        QVERIFY(sheet);
        QCOMPARE(sheet->titleWidget()->actionButtons().size(), 1);
        QTest::mouseClick(sheet->titleWidget()->actionButtons().at(0), Qt::LeftButton);
        QTRY_VERIFY(reactDialog(page));
        QVERIFY(!sheet->isVisible() || !top(page)->findChild<AssetInfoSheet*>());
        // Deletion takes two confirmations. This one only brings up the code dialog, and no delete
        // call is expected until the code is confirmed.
        QTest::mouseClick(reactDialog(page)->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(codeDialog(page));
        QTest::keyClicks(codeDialog(page)->field(), QString::number(kDetailCode));
        QTest::mouseClick(codeDialog(page)->confirmButton(), Qt::LeftButton);
        // One call for account 11 is expected in both cases; a refusal comes from the answer to
        // it, not from skipping the call.
        QTRY_COMPARE(m_screen->assets.deleteCalls(), QList<qint64>{11});
        if (failCode) {
            // That the page stays cannot be polled for, so a wrong close gets 100 ms to show
            // itself.
            QTest::qWait(100);
            QVERIFY(alive);
            QCOMPARE(PageNavigator::of(m_root)->top(), page);
        } else {
            QTRY_VERIFY(!alive);
        }
    }

    // Routing.

    void routingOpensTheDetailPages_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page");
        QTest::newRow("cash") << int(Asset::kTypeCash) << "CommonAssetDetailPage";
        QTest::newRow("recharge") << int(Asset::kTypeRecharge) << "CommonAssetDetailPage";
        QTest::newRow("investment") << int(Asset::kTypeInvest) << "CommonAssetDetailPage";
        QTest::newRow("credit card") << int(Asset::kTypeCredit) << "CreditAssetDetailPage";
    }
    void routingOpensTheDetailPages()
    {
        QFETCH(int, type);
        QFETCH(QString, page);
        // Must come before gotoDetails, which would otherwise have no detail pages to route to.
        // open is not used here, because the page's class is what is being tested.
        AssetDetailScreens::install();
        m_root = BasePage::create<UnavailablePage>(QStringLiteral("AssetListPage"));
        m_host = std::make_unique<PageHost>(m_root);
        // A card needs its credit data, so it has its own builder. Recharge and investment
        // accounts start as cash and just get their type replaced.
        Asset asset = type == Asset::kTypeCredit ? detailCard(12, 0) : detailCash(12);
        asset.type = type;
        AssetHelper::gotoDetails(m_root, asset);
        QWidget* shown = PageNavigator::of(m_root)->top();
        QVERIFY(shown);
        QCOMPARE(shown->objectName(), page);
        // An UnavailablePage is given a name when it is made, as the root above is, so the type is
        // checked besides the name.
        QVERIFY(!qobject_cast<UnavailablePage*>(shown));
    }
};

// The moc output is included after the class, since a Q_OBJECT class defined in a source file
// needs it in the same translation unit.
ZV_TEST_MAIN(TestAssetDetailPages)
#include "tst_asset_detail_pages.moc"
