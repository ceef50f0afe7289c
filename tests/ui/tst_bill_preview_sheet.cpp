/*
 * Checks the sheet that previews one bill: its rows, its related bills, and what its taps and
 * buttons do. The tests start from small hand-made bills and accounts, write to a temporary
 * database where a lookup is needed, and open the sheet over a hosted page. Results are then read
 * from the sheet itself, the topmost overlay, the recorded page openings, the toasts or the
 * database. Hooks, listeners and opened pages are global state, so init() and cleanup() reset them
 * around every data row. Related bills load from the event loop, which is why many checks retry.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "support/page_host.h"
#include "support/recording_clipboard.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/asset_helper.h"
#include "ui/bill/bill_handler.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/preview/bill_preview_bind_bills_layout.h"
#include "ui/bill/preview/bill_preview_logic.h"
#include "ui/bill/preview/bill_preview_sheet.h"
#include "ui/bill/preview/bill_preview_source_bills_layout.h"
#include "ui/image/image_preview_dialog.h"
#include "ui/image/image_preview_page.h"
#include "ui/image/image_preview_state.h"
#include "ui/kit/base_page.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/boxed_text.h"
#include "ui/theme/font_configs.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/sheet/list_sheet_action_button.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/sheet/simple_option_list_sheet.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

// The signed-in user in every test. A bill or account with another owner stands for somebody
// else's data.
const QString kPreviewUser = QStringLiteral("u88");

// Builds a synced bill in memory without storing it; a test that needs it in the database calls
// storeBill() as well.
Bill previewBill(qint64 id, int type, double money = 20)
{
    Bill b;
    b.id = id;
    b.userid = kPreviewUser;
    b.bookId = 1;
    b.type = type;
    b.money = money;
    b.status = Bill::kStatusSynced;
    // Adding the id gives bills different times that are the same on every run: bill 90 gets
    // 1760000090.
    b.time = 1'760'000'000 + id;
    return b;
}

// The name follows from the id, so account 2 is "Account 2", and the option list can be checked by
// name.
Asset previewAccount(qint64 id, const QString& user = kPreviewUser)
{
    Asset a(user);
    a.assetId = id;
    a.name = QStringLiteral("Account %1").arg(id);
    a.icon = QString();
    return a;
}

// Looks only inside the topmost overlay. The result is null when there is no overlay, and also
// while another overlay without a preview in it lies on top, so a null result alone does not prove
// that the sheet is gone.
BillPreviewSheet* sheetOver(QWidget* context)
{
    ModalOverlay* overlay = ModalOverlay::topOf(context);
    return overlay ? overlay->findChild<BillPreviewSheet*>() : nullptr;
}

} // namespace

// Tests of rows and sections can build a sheet on the stack from a bill. Those that depend on
// closing, on stacked overlays or on the window size go through BillPreviewSheet::show, which
// needs the hosted page.
class TestBillPreviewSheet : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<PageHost> m_host;
    // A plain pointer to the page inside the current host. It must be set again whenever the host
    // is rebuilt.
    QWidget* m_page = nullptr;

    // A failed write returns from this helper only and marks the test as failed; the caller
    // carries on.
    static void storeBill(const Bill& b) { QVERIFY(BillDao().insertOrReplace(b).ok()); }

private Q_SLOTS:
    // Clears global state left by whatever ran before, then builds the page last, so that it
    // starts with the test database, user and event bus in place.
    void init()
    {
        m_db = std::make_unique<TempDatabase>(QStringLiteral("billpreview"));
        CoreHooks::reset();
        // Code that asks for the current user now gets the same id that previewBill() gives its
        // bills by default.
        CoreHooks::userId = [] { return kPreviewUser; };
        NamedPages::reset();
        EventBus::eventBus().clear();
        m_page = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_page);
    }
    // The host goes first, while the hooks, the event bus and the database still exist, so widgets
    // being destroyed can still reach them. The database goes last.
    void cleanup()
    {
        m_host.reset();
        NamedPages::reset();
        // The deletion test stores a lambda here that refers to one of its local variables. Left
        // in place, a later call would touch a variable that no longer exists.
        BillHandler::requestPush = nullptr;
        // Undoes the tap action that rowTapOpensThePreview() installs.
        BillItemActions::resetOpeners();
        // Drops listeners for the same reason: the deletion test registers one that writes to a
        // local list.
        EventBus::eventBus().clear();
        NamedPages::reset();
        CoreHooks::reset();
        m_db.reset();
    }

    // The order of the ids counts as well as the choice. Type 9 puts the from account before the
    // asset account and leaves out the target, types 10 and 11 keep the asset account alone, and
    // types 2 and 0 use all three.
    void accountJumpIdsByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<qint64>>("ids"); // asset 1, from 2, target 3
        QTest::newRow("debt receipt") << 4 << QList<qint64>{1, 3};
        QTest::newRow("repayment") << 9 << QList<qint64>{2, 1};
        QTest::newRow("interest paid") << 10 << QList<qint64>{1};
        QTest::newRow("interest received") << 11 << QList<qint64>{1};
        QTest::newRow("transfer") << 2 << QList<qint64>{1, 2, 3};
        QTest::newRow("spending") << 0 << QList<qint64>{1, 2, 3};
    }
    void accountJumpIdsByType()
    {
        QFETCH(int, type);
        QFETCH(QList<qint64>, ids);
        Bill b = previewBill(1, type);
        b.assetid = 1;
        b.fromid = 2;
        b.targetid = 3;
        QCOMPARE(BillPreviewLogic::accountJumpIds(b), ids);
    }

    // A row needs a known platform, a pack id and a signed-in user. The last three data rows each
    // break one of these conditions, and every one of them must give no row.
    void sourceRowOfRecurringAndInstallmentBills_data()
    {
        QTest::addColumn<int>("platform");
        QTest::addColumn<qint64>("packId");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("tab"); // -1: no row
        QTest::newRow("installment") << 121 << 5LL << true << 0;
        QTest::newRow("recurring") << 120 << 5LL << true << 1;
        QTest::newRow("older recurring") << 1 << 5LL << true << 1;
        QTest::newRow("installment signed out") << 121 << 5LL << false << -1;
        QTest::newRow("no pack") << 121 << -1LL << true << -1;
        QTest::newRow("imported") << 7 << 5LL << true << -1;
    }
    void sourceRowOfRecurringAndInstallmentBills()
    {
        QFETCH(int, platform);
        QFETCH(qint64, packId);
        QFETCH(bool, signedIn);
        QFETCH(int, tab);
        Bill b = previewBill(2, 0);
        b.platform = platform;
        b.packId = packId;
        const auto row = BillPreviewLogic::sourceRow(b, signedIn);
        // Presence is compared first, so the tab is read only from a row that exists.
        QCOMPARE(row.has_value(), tab >= 0);
        if (row)
            QCOMPARE(row->tab, tab);
    }

    // Covers which bills are listed beneath a bill and which deletions make an open preview
    // obsolete.
    void boundBillsAndClosingEvents()
    {
        Bill b = previewBill(3, Bill::kBaoxiao);
        b.extra = BillExtra();
        b.extra->bxs = BillIdAmounts{{31, 1}, {32, 2}};
        b.extra->rfds = BillIdAmounts{{33, 3}};
        // Reimbursement records come before refunds, so 31 and 32 precede 33.
        QCOMPARE(BillPreviewLogic::boundBillIds(b), (QList<qint64>{31, 32, 33}));
        QCOMPARE(BillPreviewLogic::boundSectionTitle(b),
                 std::optional<QString>(S::baoxiao_ed_refund_title_records()));
        b.extra->baoxiaoed = 1; // the older form: its records are not listed
        QCOMPARE(BillPreviewLogic::boundBillIds(b), (QList<qint64>{33}));
        // The first argument is the bill on show, the second the deleted one. Record 31 still
        // closes the preview, although the older form no longer lists it.
        QVERIFY(BillPreviewLogic::closesOnDelete(b, previewBill(33, Bill::kRefund)));
        QVERIFY(BillPreviewLogic::closesOnDelete(b, previewBill(31, Bill::kBaoxiaoRecord)));
        // Being a refund is not enough: 34 is not among the ids of this bill.
        QVERIFY(!BillPreviewLogic::closesOnDelete(b, previewBill(34, Bill::kRefund)));
        Bill refund = previewBill(40, Bill::kRefund);
        refund.extra = BillExtra();
        // The link also works from the other end. A preview of refund 40 closes when bill 3, its
        // source, is deleted.
        refund.extra->refundsid = 3;
        QVERIFY(BillPreviewLogic::closesOnDelete(refund, b));
        QVERIFY(!BillPreviewLogic::closesOnDelete(previewBill(41, 0), b));
    }

    // The category row takes the place of the type row for spending, while the reimbursement
    // record shows neither, even with a category set. Owner and remark rows appear only when there
    // is something to show.
    void rowsFollowTheBill_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("withCategory");
        QTest::addColumn<bool>("withOwner");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("accountLabel");
        QTest::newRow("spending without category")
            << 0 << false << false << "" << QStringList{"type", "account", "time"} << S::spend_asset();
        QTest::newRow("spending with category and owner")
            << 0 << true << true << "lunch" << QStringList{"category", "owner", "account", "time", "remark"}
            << S::spend_asset();
        QTest::newRow("reimbursement record with category")
            << 21 << true << false << "" << QStringList{"account", "time"} << S::baoxiao_in_assest();
        QTest::newRow("transfer") << 2 << false << false << "" << QStringList{"type", "account", "time"}
                                  << S::common_asset();
    }
    void rowsFollowTheBill()
    {
        QFETCH(int, type);
        QFETCH(bool, withCategory);
        QFETCH(bool, withOwner);
        QFETCH(QString, remark);
        QFETCH(QStringList, rows);
        QFETCH(QString, accountLabel);
        Bill b = previewBill(5, type);
        if (withCategory) {
            Category c;
            c.id = 9;
            c.name = QStringLiteral("Food");
            // The category object and its id are set together, so the bill does not carry an
            // object that disagrees with cateid.
            b.category = std::make_shared<const Category>(c);
            b.cateid = 9;
        }
        if (withOwner)
            b.userName = QStringLiteral("Ann");
        if (!remark.isEmpty())
            b.remark = remark;
        BillPreviewSheet sheet(b, true);
        // Compares the whole list of names, so an extra row or a different order fails as well as
        // a missing one.
        QCOMPARE(sheet.rowNames(), rows);
        auto* account = qobject_cast<ListTileWithLongTrailing*>(sheet.row("account"));
        QVERIFY(account);
        QCOMPARE(account->titleLabel()->text(), accountLabel);
        // Edit and Delete are there in both cases; a bill that can be refunded gets a third
        // button.
        QCOMPARE(sheet.header()->actionButtons().size(), b.canRefund() ? 3 : 2);
    }

    // The second constructor argument decides whether a refund shows the bill it belongs to. The
    // test covers a source that loads, a section that is switched off, and a source that cannot be
    // found.
    void refundShowsItsSourceOnlyWithRelated()
    {
        Bill source = previewBill(50, Bill::kSpend, 100);
        source.extra = BillExtra();
        source.extra->rfds = BillIdAmounts{{51, 10}};
        // Both bills are stored, since the section fetches the source by its id from the database.
        storeBill(source);
        Bill refund = previewBill(51, Bill::kRefund, 10);
        refund.extra = BillExtra();
        refund.extra->refundsid = 50;
        storeBill(refund);

        // Built without an overlay. The checks that follow directly rely on the read not having
        // run yet, so nothing that spins the event loop may come between them and this line.
        BillPreviewSheet withRelated(refund, true);
        QVERIFY(withRelated.sourceSection());
        // Busy until the read has run from the event loop.
        QVERIFY(withRelated.sourceSection()->isLoading());
        QVERIFY(withRelated.sourceSection()->findChild<QWidget*>("related_busy"));
        QVERIFY(!withRelated.sourceSection()->source());
        QTRY_VERIFY(!withRelated.sourceSection()->isLoading());
        QVERIFY(!withRelated.sourceSection()->findChild<QWidget*>("related_busy"));
        QCOMPARE(withRelated.sourceSection()->source()->id, 50);
        QVERIFY(withRelated.sourceSection()->findChild<QWidget*>("source_row"));
        BillPreviewSheet fromRow(refund, false);
        QVERIFY(!fromRow.sourceSection());

        Bill orphan = previewBill(52, Bill::kRefund, 10);
        orphan.extra = BillExtra();
        // No stored bill has the id 999. The section must still finish loading and then show its
        // not-found label instead of staying busy.
        orphan.extra->refundsid = 999;
        BillPreviewSheet missing(orphan, true);
        QTRY_VERIFY(!missing.sourceSection()->isLoading());
        QVERIFY(!missing.sourceSection()->source());
        QVERIFY(missing.sourceSection()->findChild<QLabel*>("source_not_found"));
    }

    // Combines the older reimbursed form with a refund that is missing from the database, and
    // follows the upgrade button to the page it opens.
    void olderReimbursedBillOffersTheUpgradeAndListsItsRefunds()
    {
        Bill refund = previewBill(61, Bill::kRefund, 10);
        storeBill(refund);
        Bill record = previewBill(62, Bill::kBaoxiaoRecord, 10);
        // The record is stored on purpose: its absence from the list later must come from the
        // older form, not from a failed lookup.
        storeBill(record);
        Bill b = previewBill(60, Bill::kBaoxiao, 100);
        b.extra = BillExtra();
        b.extra->baoxiaoed = 1;
        b.extra->bxs = BillIdAmounts{{62, 10}};
        b.extra->rfds = BillIdAmounts{{61, 10}, {69, 4}}; // 69 is not stored
        // Shown over the page rather than built alone, because the upgrade button has to open
        // another page.
        BillPreviewSheet::show(m_page, b);
        BillPreviewSheet* sheet = sheetOver(m_page);
        QVERIFY(sheet);
        QVERIFY(sheet->boundSection());
        QVERIFY(sheet->boundSection()->isLoading());
        QVERIFY(sheet->boundSection()->findChild<QWidget*>("related_busy"));
        QTRY_VERIFY(!sheet->boundSection()->isLoading());
        QVERIFY(!sheet->boundSection()->findChild<QWidget*>("related_busy"));
        QVERIFY(!sheet->boundSection()->failed());
        // Of the three linked ids only 61 is left: 62 is a record, which the older form does not
        // list, and 69 is skipped because it is not stored. The missing bill does not count as a
        // failure.
        QCOMPARE(sheet->boundSection()->boundBills().size(), 1);
        QCOMPARE(sheet->boundSection()->boundBills().at(0).id, 61);
        auto* upgrade = sheet->boundSection()->findChild<QPushButton*>("baoxiao_upgrade");
        QVERIFY(upgrade);
        upgrade->click();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kBxManage));
    }

    // The two counts sit on either side of the limit, so moving it by one in either direction
    // fails a row.
    void imagesFadeFromSix_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("fade");
        QTest::newRow("five") << 5 << false;
        QTest::newRow("six") << 6 << true;
    }
    void imagesFadeFromSix()
    {
        QFETCH(int, count);
        QFETCH(bool, fade);
        Bill b = previewBill(70, 0);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << QStringLiteral("img%1").arg(i);
        b.images = names;
        BillPreviewSheet sheet(b, true);
        QVERIFY(sheet.row("images"));
        QCOMPARE(sheet.findChild<QWidget*>("preview_images_fade") != nullptr, fade);
        // The last thumbnail has index count - 1, for example preview_image_5 for six images. It
        // must exist even when the fade covers the strip.
        QVERIFY(sheet.findChild<QWidget*>(QStringLiteral("preview_image_%1").arg(count - 1)));
    }

    // The same bill gets 48 px thumbnails in a window 400 wide and 64 px ones in a window 1280
    // wide.
    void thumbnailsFollowTheWindow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("thumbnail");
        QTest::newRow("phone") << QSize(400, 860) << 48;
        QTest::newRow("desktop") << QSize(1280, 800) << 64;
    }
    void thumbnailsFollowTheWindow()
    {
        QFETCH(QSize, window);
        QFETCH(int, thumbnail);
        // The host from init() has a fixed default size, so it is dropped and rebuilt with a new
        // page in the window size of the row. m_page has to follow, since show() opens over it.
        m_host.reset();
        m_page = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_page, window);
        Bill b = previewBill(71, 0);
        b.images = QStringList{"a.jpg", "b.jpg"};
        BillPreviewSheet::show(m_page, b);
        BillPreviewSheet* sheet = sheetOver(m_page);
        QVERIFY(sheet);
        auto* first = sheet->findChild<QWidget*>(QStringLiteral("preview_image_0"));
        QVERIFY(first);
        QCOMPARE(first->height(), thumbnail);
    }

    // Guards the small flag tag against being squeezed or wrapped when the line beside it is long
    // and the window narrow.
    void theFlagTagShowsWholeOnAPhone()
    {
        // English: its words are the ones a rounded width wraps.
        const QString before = S::localeName();
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        // Runs on every way out of the function, including the early return of a failed QVERIFY,
        // so later tests get their language back.
        const auto restore = qScopeGuard([before] { S::load(AppLocale(before)); });
        m_host.reset();
        m_page = BasePage::create<UnavailablePage>(QStringLiteral("Host"));
        m_host = std::make_unique<PageHost>(m_page, QSize(400, 860));
        // Refunded in part: the details line under the amount is long.
        Bill refund = previewBill(73, Bill::kRefund, 35.5);
        // A bill of 128 with 35.5 refunded, flagged so that the tag appears next to the details
        // line.
        Bill b = previewBill(72, 0, 128);
        b.extra = BillExtra();
        b.extra->rfds = BillIdAmounts{{73, 35.5}};
        b.extra->flag = BillExtra::kFlagNotBudget;
        // The refund is attached to the bill directly; this test stores neither of them.
        b.refundBills = QList<Bill>{refund};
        BillPreviewSheet::show(m_page, b);
        BillPreviewSheet* sheet = sheetOver(m_page);
        QVERIFY(sheet);
        auto* tag = sheet->findChild<QWidget*>(QStringLiteral("money_flag"));
        QVERIFY(tag);
        // The tag keeps the size it asks for: nothing of it is cut off.
        QTRY_VERIFY(tag->isVisible());
        // On failure the message gives the actual size, such as 40x14, which helps when the fonts
        // differ between machines.
        QVERIFY2(tag->width() >= tag->sizeHint().width() && tag->height() >= tag->sizeHint().height(),
                 qPrintable(QStringLiteral("%1x%2").arg(tag->width()).arg(tag->height())));
        // Its one line is laid out whole in the room inside its padding: a
        // width rounded down would wrap it into a box of one line's height.
        const auto* boxed = qobject_cast<BoxedText*>(tag);
        QVERIFY(boxed);
        const QFontMetrics metrics(FontConfigs::font(FontConfigs::TextTiny));
        // Lays the text out again in the width left inside the tag. The height of 1000 leaves room
        // for a second line, so wrapping shows up as a taller rectangle.
        const QRect laid =
            metrics.boundingRect(QRect(0, 0, tag->width() - 4, 1000), Qt::TextWordWrap, boxed->text());
        // The reference layout is 1000 wide, so the text has no reason to wrap there. Equal
        // heights mean that the tag needs no more lines than that.
        QCOMPARE(laid.height(), metrics.boundingRect(QRect(0, 0, 1000, 1000), Qt::TextWordWrap, boxed->text()).height());
    }

    // Type 22 is still known and type 23 is the first that brings up the notice. A new bill type
    // would move this limit.
    void upgradeNoticeForUnknownTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("notice");
        QTest::newRow("pack row") << 22 << false;
        QTest::newRow("type 23") << 23 << true;
    }
    void upgradeNoticeForUnknownTypes()
    {
        QFETCH(int, type);
        QFETCH(bool, notice);
        BillPreviewSheet sheet(previewBill(80, type), true);
        QCOMPARE(sheet.findChild<QLabel*>("upgrade_notice") != nullptr, notice);
    }

    // What a tap on the account row does depends on how many of the bill's accounts can be found:
    // none does nothing, one opens its page, two bring up a list to choose from. Accounts of a
    // bill owned by someone else are never offered.
    void accountRowJumps_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QList<qint64>>("stored");
        QTest::addColumn<QString>("expect"); // "none", "page", "list"
        QTest::newRow("both accounts of a transfer") << kPreviewUser << QList<qint64>{1, 2} << "list";
        QTest::newRow("one account") << kPreviewUser << QList<qint64>{2} << "page";
        QTest::newRow("no account stored") << kPreviewUser << QList<qint64>{} << "none";
        QTest::newRow("another user's bill") << "someone" << QList<qint64>{1, 2} << "none";
    }
    void accountRowJumps()
    {
        QFETCH(QString, owner);
        QFETCH(QList<qint64>, stored);
        QFETCH(QString, expect);
        for (qint64 id : stored)
            QVERIFY(AssetDao().insertOrReplace(previewAccount(id)).ok());
        // An account of another user with a matching id never shows.
        QVERIFY(AssetDao().insertOrReplace(previewAccount(3, QStringLiteral("someone"))).ok());
        // A transfer names its accounts through fromid and targetid; assetid stays unset here.
        Bill b = previewBill(90, Bill::kTransfer);
        b.userid = owner;
        b.fromid = 1;
        b.targetid = 2;
        b.descinfo = QStringLiteral("Account 1->Account 2");
        BillPreviewSheet::show(m_page, b);
        BillPreviewSheet* sheet = sheetOver(m_page);
        QVERIFY(sheet);
        sheet->onAccountTap();
        if (expect == "page") {
            QCOMPARE(NamedPages::opened().size(), 1);
            // Only account 2 is stored in this row, so the page must open for it, even though
            // account 1 comes first in the bill.
            QCOMPARE(NamedPages::opened().at(0).args.value("asset").value<Asset>().assetId, 2);
        } else {
            QVERIFY(NamedPages::opened().isEmpty());
        }
        // Looked up again after the tap, because the list opens as a new overlay above the sheet.
        // Without a list this finds the preview itself, which contains no option list.
        ModalOverlay* top = ModalOverlay::topOf(m_page);
        auto* list = top ? top->findChild<SimpleOptionListSheet*>() : nullptr;
        QCOMPARE(list != nullptr, expect == "list");
        if (list) {
            // Both accounts of the transfer are offered; another user's never.
            QTRY_COMPARE(list->items(), (QStringList{"Account 1", "Account 2"}));
        }
    }

    // The recorders stand in for the clipboard and the toasts, so the test sees the exact text
    // copied and that it was announced once.
    void remarkTapCopies()
    {
        RecordingClipboard clipboard;
        ToastRecorder toasts;
        Bill b = previewBill(91, 0);
        b.remark = QStringLiteral("taxi home");
        BillPreviewSheet sheet(b, true);
        sheet.onRemarkTap();
        QCOMPARE(clipboard.texts, QStringList{"taxi home"});
        QCOMPARE(toasts.texts(), QStringList{S::remark_has_copied()});
    }

    // Deletion is announced on the event bus, so an open preview reacts to one made anywhere else.
    // Only a deletion that concerns the bill on show may close it.
    void deletingAListedRefundElsewhereClosesIt()
    {
        Bill refund = previewBill(101, Bill::kRefund, 5);
        storeBill(refund);
        Bill b = previewBill(100, 0, 50);
        b.extra = BillExtra();
        b.extra->rfds = BillIdAmounts{{101, 5}};
        BillPreviewSheet::show(m_page, b);
        QVERIFY(sheetOver(m_page));
        // Bill 555 has no link to the bill on show, and the event after it carries no bill at all.
        // The sheet must get through both and stay open.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"),
                                       QVariant::fromValue(previewBill(555, 0)));
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"));
        QVERIFY(sheetOver(m_page));
        // Refund 101 is in the bill's refund list, so this deletion does concern the preview.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"), QVariant::fromValue(refund));
        QTRY_VERIFY(!sheetOver(m_page));
    }

    // Both rows share one setup. The cancelled one proves that nothing is touched before the
    // confirmation.
    void deleteButtonConfirmsThenDeletes_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void deleteButtonConfirmsThenDeletes()
    {
        QFETCH(bool, confirm);
        // The account starts at 100. Storing the bills further down does not move the balance,
        // which the cancelled row confirms by still finding 100.
        Asset account = previewAccount(7);
        account.money = 100;
        QVERIFY(AssetDao().insertOrReplace(account).ok());
        Bill refund = previewBill(131, Bill::kRefund, 10);
        refund.assetid = 7;
        storeBill(refund);
        Bill spend = previewBill(130, Bill::kSpend, 40);
        spend.assetid = 7;
        spend.extra = BillExtra();
        spend.extra->rfds = BillIdAmounts{{131, 10}};
        storeBill(spend);
        int pushes = 0;
        // Counts the requests through a reference to a local variable. cleanup() removes the hook
        // before the next test could call it.
        BillHandler::requestPush = [&pushes] { ++pushes; };
        QList<Bill> deleted;
        // Copies the bill out of each event, so its id and status can still be checked after the
        // delivery.
        EventBus::eventBus().addListener(QStringLiteral("bill.delete"),
                                         [&deleted](const QVariant& v) { deleted << v.value<Bill>(); });

        BillPreviewSheet::show(m_page, spend);
        BillPreviewSheet* sheet = sheetOver(m_page);
        QVERIFY(sheet);
        const QList<ListSheetActionButton*> actions = sheet->header()->actionButtons();
        QCOMPARE(actions.size(), 3); // Refund, Edit, Delete
        // Delete is the last of the three buttons, so this depends on their order. The size check
        // before it catches a missing or added button.
        QTest::mouseClick(actions.last(), Qt::LeftButton);

        // The confirmation opens over the sheet and names the refund that goes with the bill.
        auto* dialog = qobject_cast<DialogOverlay*>(ModalOverlay::topOf(m_page));
        QVERIFY(dialog);
        auto* react = dialog->findChild<ZVDialogReact*>();
        QVERIFY(react);
        QCOMPARE(react->titleLabel()->text(), S::common_tips());
        QCOMPARE(react->messageLabel()->text(),
                 S::delete_bill_msg_with_refund_prefix() + " 1 " + S::delete_bill_msg_with_refund_suffix());

        QTest::mouseClick(confirm ? react->confirmButton() : react->cancelButton(), Qt::LeftButton);
        // Read straight after the click without a retry, so the deletion has to be finished in the
        // database by the time the click returns.
        const DbResult<std::optional<Bill>> row = BillDao().findById(130);
        QVERIFY(row.ok() && row.value());
        if (!confirm) {
            // The status is unchanged, the refund is still found, and no event or push went out.
            QCOMPARE(row.value()->status, int(Bill::kStatusSynced));
            QVERIFY(BillDao().findById(131).value());
            QCOMPARE(AssetDao().findById(7).value()->money, 100.0);
            QVERIFY(deleted.isEmpty());
            QCOMPARE(pushes, 0);
            QVERIFY(sheetOver(m_page)); // the preview stays
            return;
        }
        // The bill is marked as deleted and its row stays, whereas its refund can no longer be
        // found. A lookup by id therefore still returns deleted bills, and callers have to look at
        // the status.
        QCOMPARE(row.value()->status, int(Bill::kStatusDeleted));
        QVERIFY(!BillDao().findById(131).value());              // its refund went with it
        QCOMPARE(AssetDao().findById(7).value()->money, 130.0); // +40 spent, -10 refunded
        QCOMPARE(pushes, 1);
        // One event covers the bill together with its refund, and the bill in it already carries
        // the deleted status.
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(deleted.at(0).id, 130);
        QCOMPARE(deleted.at(0).status, int(Bill::kStatusDeleted));
        QTRY_VERIFY(!ModalOverlay::topOf(m_page)); // preview and loading dialog closed
    }

    // Checks that the image viewer opens as an overlay above the sheet, not as a page beneath it,
    // and that closing it leads back to the same sheet.
    void imageTapOpensThePreviewOverTheSheet()
    {
        Bill b = previewBill(140, 0);
        b.images = QStringList{"a.jpg", "b.jpg", "c.jpg"};
        BillPreviewSheet::show(m_page, b);
        BillPreviewSheet* sheet = sheetOver(m_page);
        QVERIFY(sheet);
        PageNavigator* nav = PageNavigator::of(m_page);
        // Index 1 is the second of three images. The viewer gets all three and starts at the one
        // that was tapped.
        sheet->onImageTap(1);
        auto* dialog = qobject_cast<ImagePreviewDialog*>(ModalOverlay::topOf(m_page));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        // The viewer has to cover the whole overlay host, not just the area of the sheet.
        QCOMPARE(dialog->geometry(), ModalOverlay::hostFor(m_page)->rect());
        QCOMPARE(dialog->page()->state()->currentIndex(), 1);
        QCOMPARE(dialog->page()->state()->images().size(), 3);
        QCOMPARE(nav->top(), m_page); // nothing pushed beneath the sheet
        // A tap beside the image does not close it: it fills the window, and is not dismissible.
        QVERIFY(!dialog->barrierDismissible());
        // Clicks near the lower left corner, 2 px in from both edges.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, dialog->height() - 2));
        QCOMPARE(ModalOverlay::topOf(m_page), dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_COMPARE(qobject_cast<ImagePreviewDialog*>(ModalOverlay::topOf(m_page)), nullptr);
        // Compares the pointer, so a sheet that was closed and opened again would fail.
        QCOMPARE(sheetOver(m_page), sheet); // the preview is still there
    }

    // An arrow promises that a tap does something, so the arrow and the tap handler have to agree.
    // Here the account row has both, while the time row has neither.
    void valueRowsWithoutActionHaveNoChevron()
    {
        Bill b = previewBill(150, 0);
        b.descinfo = QStringLiteral("Cash");
        BillPreviewSheet sheet(b, true);
        auto* account = qobject_cast<ListTileWithLongTrailing*>(sheet.row("account"));
        auto* time = qobject_cast<ListTileWithLongTrailing*>(sheet.row("time"));
        auto* type = qobject_cast<ListTileWithLongTrailing*>(sheet.row("type"));
        QVERIFY(account && time && type);
        // Uses isHidden() and not isVisible(): the sheet itself is never shown, so isVisible()
        // would be false for every arrow.
        QVERIFY(!account->arrow()->isHidden());
        QVERIFY(time->arrow()->isHidden());
        QVERIFY(type->arrow()->isHidden());
        QVERIFY(!time->hasTap());
        QVERIFY(account->hasTap());
    }

    // Goes through the action that bill rows call when tapped. It has no effect on the preview
    // until installRowAction() has registered it.
    void rowTapOpensThePreview()
    {
        BillPreviewSheet::installRowAction();
        BillItemActions::onTap(m_page, previewBill(110, 0));
        QVERIFY(sheetOver(m_page));
        QCOMPARE(sheetOver(m_page)->bill().id, 110);
    }

    // Both actions leave the preview. The refund goes on to a page, while the edit of a debt
    // repayment ends in a toast because that type cannot be edited.
    void editAndRefundCloseTheSheetFirst()
    {
        NamedPages::clearOpened();
        BillPreviewSheet::show(m_page, previewBill(120, Bill::kBaoxiao));
        sheetOver(m_page)->onRefund();
        // The page opening is checked only after the sheet is gone, since it may follow the
        // closing rather than the call.
        QTRY_VERIFY(!sheetOver(m_page));
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kRefundSubmit));
        // The page receives the bill itself together with a flag for a new refund, so both
        // arguments have to arrive under these names.
        QCOMPARE(NamedPages::opened().at(0).args.value("bill").value<Bill>().id, 120);
        QVERIFY(NamedPages::opened().at(0).args.value("isNew").toBool());

        // Created between the two halves, so it records only what the edit causes.
        ToastRecorder toasts;
        BillPreviewSheet::show(m_page, previewBill(121, Bill::kDebtRepay));
        sheetOver(m_page)->onEdit();
        QTRY_VERIFY(!sheetOver(m_page));
        QCOMPARE(toasts.texts(), QStringList{S::zhaiwu_can_not_edit()});
    }
};

// As in any source that declares a Q_OBJECT class itself, the moc output has to be included after
// the class.
ZV_TEST_MAIN(TestBillPreviewSheet)
#include "tst_bill_preview_sheet.moc"
