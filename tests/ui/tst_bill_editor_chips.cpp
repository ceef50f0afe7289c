/*
 * Drives the bill editor's chips and the parts they open: fee and coupon line, date picker, image
 * panel, flag dialog and account chooser. A BillEditorHost supplies the window, the sign-in and a
 * fixed clock, and is built anew for each test. Tests that open a page sign in first, set switches
 * and saved rows next, and open the page last. From then on they act through clicks or the page's
 * state and read the result from the shared entry, the chips and the keypad. Two table tests call
 * the text functions directly, without a page.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/user_api_configs.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "support/bill_editor_host.h"
#include "server/category_list_service.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/bill/submit/add_bill_action_chip.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/bill_flag_chip.h"
#include "ui/bill/submit/bill_image_chip.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/coupon_chip_widget.h"
#include "ui/bill/submit/fee_chip_widget.h"
#include "ui/bill/submit/submit_bill_asset_widget.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_remark_and_money_widget.h"
#include "ui/bill/submit/submit_trans_fee_layout.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/billflag/bill_flag_dialog.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("10086");

// The status is a parameter because the category tests need finished and hidden accounts as well
// as normal ones.
Asset makeAsset(qint64 id, const QString& name, int status = Asset::kStatusNormal)
{
    Asset a(kUid);
    a.assetId = id;
    a.name = name;
    a.status = status;
    a.icon = QStringLiteral("cash");
    a.createtime = 1'600'000'000;
    return a;
}

Category makeCategory(qint64 id, int type)
{
    Category c(QStringLiteral("Food"), type);
    c.id = id;
    // Categories and bills both take the current book at the time of the call, so they belong
    // together as long as the book doesn't change in between.
    c.bookId = BookManager::instance().getCurrentBookId();
    c.userid = kUid;
    return c;
}

// The category and account ids link the two: the editor can find an account for a category through
// bills like this one.
Bill billInCategory(qint64 id, qint64 categoryId, qint64 assetId, qint64 time)
{
    Bill b;
    b.id = id;
    b.userid = kUid;
    b.type = Bill::kSpend;
    b.money = 10;
    b.time = time;
    b.cateid = categoryId;
    b.assetid = assetId;
    b.bookId = BookManager::instance().getCurrentBookId();
    b.status = Bill::kStatusSynced;
    return b;
}

} // namespace

class TestBillEditorChips : public QObject
{
    Q_OBJECT

private:
    // Owns the window with the page in it, so page pointers are valid only until the host or its
    // window is reset.
    std::unique_ptr<BillEditorHost> host;

    void signIn() { QVERIFY(host->signIn()); }

    SubmitBillPage* open(SubmitBillArgs args = {}) { return host->open(std::move(args), true); }

private Q_SLOTS:
    void init()
    {
        // Now is fixed at 10 March 2025, 10:00 local time, and every "today" or "yesterday" below
        // is counted from there.
        host = std::make_unique<BillEditorHost>(kUid, QStringLiteral("chips"),
                                                localDateTime(2025, 3, 10, 10, 0).toMSecsSinceEpoch());
    }
    void cleanup() { host.reset(); }

    void printDate_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QString>("text");
        QTest::newRow("today at midnight") << localDateTime(2025, 3, 10) << false << S::editor_date_today();
        // Later than the clock's 10:00 but still the same calendar day, so it counts as today.
        QTest::newRow("today late") << localDateTime(2025, 3, 10, 23, 59) << false << S::editor_date_today();
        // This is only 10 hours and 1 minute before now, but the calendar day decides and not the
        // hours passed.
        QTest::newRow("yesterday 23:59")
            << localDateTime(2025, 3, 9, 23, 59) << false << S::editor_date_yesterday();
        QTest::newRow("two days ago")
            << localDateTime(2025, 3, 8, 12, 0) << false << S::editor_date_day_before();
        // Words reach back two days; from the third day on the text is month and day.
        QTest::newRow("three days ago")
            << localDateTime(2025, 3, 7, 23, 0) << false << QStringLiteral("03-07");
        // Days ahead have no word of their own, not even tomorrow.
        QTest::newRow("tomorrow") << localDateTime(2025, 3, 11, 8, 0) << false << QStringLiteral("03-11");
        QTest::newRow("new year's day") << localDateTime(2025, 1, 1) << false << QStringLiteral("01-01");
        // Only 69 days back, yet the year is written out because it isn't the current one.
        QTest::newRow("last year") << localDateTime(2024, 12, 31, 22, 0) << false
                                   << QStringLiteral("2024-12-31");
        QTest::newRow("next year") << localDateTime(2026, 1, 2) << false << QStringLiteral("2026-01-02");
        QTest::newRow("yesterday with time") << localDateTime(2025, 3, 9, 18, 30) << true
                                             << S::editor_date_yesterday() + QStringLiteral(" 18:30");
        // Hours and minutes are padded to two digits, so 9:05 reads 09:05.
        QTest::newRow("today with time")
            << localDateTime(2025, 3, 10, 9, 5) << true << S::editor_date_today() + QStringLiteral(" 09:05");
        QTest::newRow("last year with time")
            << localDateTime(2024, 2, 3, 0, 7) << true << QStringLiteral("2024-02-03 00:07");
    }
    void printDate()
    {
        QFETCH(QDateTime, date);
        QFETCH(bool, withTime);
        QFETCH(QString, text);
        QCOMPARE(SubmitBillPageState::printDate(date, withTime), text);
    }

    void feeOrCouponHint_data()
    {
        // The number in "type" is the bill type: the rows use 0 for spending, 2 for a transfer, 3
        // for a repayment and 5 for a reimbursable bill. "value" is the fee or the coupon,
        // depending on isFee.
        QTest::addColumn<bool>("isFee");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("hint");
        const QString out = S::transfer_out_real() + S::common_money_space();
        const QString in = S::transfer_in() + S::common_money_space();
        // A fee is taken from what arrives: 100 goes out and 100 - 1 = 99 comes in.
        QTest::newRow("transfer fee")
            << true << "1" << 2 << "100" << out + QStringLiteral("100.00, ") + in + QStringLiteral("99.00");
        // A coupon lowers what goes out instead: 100 - 1 = 99 leaves and the full 100 comes in.
        QTest::newRow("transfer coupon")
            << false << "1" << 2 << "100" << out + QStringLiteral("99.00, ") + in + QStringLiteral("100.00");
        // Both texts may be unfinished sums and are worked out first: 1+0.5 = 1.5 and 50+50 = 100,
        // which leaves 98.50.
        QTest::newRow("repayment fee expression")
            << true << "1+0.5" << 3 << "50+50"
            << out + QStringLiteral("100.00, ") + in + QStringLiteral("98.50");
        QTest::newRow("transfer coupon above total")
            << false << "120" << 2 << "100" << S::bill_coupon_can_not_than_total_money();
        QTest::newRow("transfer fee nothing typed")
            << true << "0" << 2 << "100" << S::fee_for_transfer_hint();
        // With no amount yet, any coupon is above the total (5 > 0), so the warning shows already.
        QTest::newRow("transfer coupon no amount")
            << false << "5" << 2 << "0" << S::bill_coupon_can_not_than_total_money();
        QTest::newRow("transfer coupon zero") << false << "0" << 2 << "100" << S::coupon_hint_transfer();
        // A fee without an amount gives the plain hint, where a coupon gives the warning.
        QTest::newRow("transfer fee no amount") << true << "5" << 2 << "0" << S::fee_for_transfer_hint();
        QTest::newRow("spending coupon")
            << false << "20" << 0 << "100"
            << S::spend_real() + S::common_money_space() + QStringLiteral("80.00");
        QTest::newRow("spending coupon above total")
            << false << "120" << 0 << "100" << S::bill_coupon_can_not_than_total_money();
        // A coupon may use up the whole amount; only more than the total is refused.
        QTest::newRow("spending coupon equal to total")
            << false << "100" << 0 << "100"
            << S::spend_real() + S::common_money_space() + QStringLiteral("0.00");
        QTest::newRow("spending nothing typed") << false << "0" << 0 << "100" << S::coupon_hint_spend();
        QTest::newRow("reimbursable coupon")
            << false << "1" << 5 << "3" << S::spend_real() + S::common_money_space() + QStringLiteral("2.00");
        // Spending has no fee text, so the coupon hint comes back even with isFee set and a value
        // of 3.
        QTest::newRow("spending with fee") << true << "3" << 0 << "100" << S::coupon_hint_spend();
    }
    void feeOrCouponHint()
    {
        QFETCH(bool, isFee);
        QFETCH(QString, value);
        QFETCH(int, type);
        QFETCH(QString, money);
        QFETCH(QString, hint);
        QCOMPARE(SubmitTransFeeLayout::getFeeOrCouponHint(isFee, value, type, money), hint);
    }

    void feeLayoutFollowsTheEntries()
    {
        signIn();
        SubmitBillArgs args;
        // Opens the editor on the transfer tab, where the fee line applies.
        args.initType = 2;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        SubmitTransFeeLayout* layout = page->feeLayout();
        QVERIFY(layout->isHidden());
        entry.setMoney(QStringLiteral("100"));
        // From this click on the keypad edits the fee and no longer the amount of 100.
        page->feeChip()->click();
        QVERIFY(layout->hasContent());
        QVERIFY(layout->isVisible());
        QCOMPARE(layout->titleLabel()->text(), S::fee());
        // Starting from "0" makes the result clear: the typed 1 replaces the zero and doesn't
        // follow it.
        page->keypad()->setInputText(QStringLiteral("0"));
        QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier);
        // sendEvent() delivers the key at once, so the labels can be read on the next lines
        // without waiting.
        QApplication::sendEvent(page, &one);
        QCOMPARE(layout->valueLabel()->text(), QStringLiteral("1"));
        QCOMPARE(layout->hintLabel()->text(), S::transfer_out_real() + S::common_money_space() +
                                                  QStringLiteral("100.00, ") + S::transfer_in() +
                                                  S::common_money_space() + QStringLiteral("99.00"));
        // The line slides in, so its final position is waited for.
        QTRY_COMPARE(layout->slidePosition(), 1.0);

        // An income shows nothing, whatever texts remain.
        page->selectTab(1);
        // The content is gone at once, but the widget hides only after a while, which is why
        // isHidden() is waited for below.
        QVERIFY(!layout->hasContent());
        QCOMPARE(entry.feeValue(), QStringLiteral("1"));
        QTRY_VERIFY(layout->isHidden());
    }

    void switchingFeeAndCoupon()
    {
        signIn();
        // Marks the coupon tips as already shown before the page opens, as the click below is
        // expected to switch the coupon on directly.
        KV::saveUserBool(QString::fromLatin1(CouponChipWidget::kTipsShownKey), true);
        SubmitBillArgs args;
        args.initType = 2;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        // Amount, fee and coupon have three different values, so the keypad's text tells which of
        // them it is editing.
        entry.setMoney(QStringLiteral("50"));
        entry.setFeeValue(QStringLiteral("2"));
        entry.setCouponValue(QStringLiteral("3"));

        // The click loads the coupon's stored text into the keypad in place of the amount.
        page->couponChip()->click();
        QVERIFY(entry.couponCheck());
        QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("3"));

        // The fee takes over from the coupon; the coupon text stays.
        page->feeChip()->click();
        QVERIFY(entry.feeCheck());
        QVERIFY(!entry.couponCheck());
        QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("2"));
        QCOMPARE(entry.couponValue(), QStringLiteral("3"));
        QCOMPARE(page->feeLayout()->titleLabel()->text(), S::fee());

        // Off again: the keypad has the amount back and the fee text stays.
        page->feeChip()->click();
        QVERIFY(!entry.feeCheck());
        QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("50"));
        QCOMPARE(entry.feeValue(), QStringLiteral("2"));
        // The chip shows the stored fee with two decimals even while the fee is switched off.
        QCOMPARE(page->feeChip()->label(), S::fee() + QStringLiteral("(2.00)"));
    }

    void chipsFollowTheSwitches_data()
    {
        QTest::addColumn<bool>("images");
        QTest::addColumn<bool>("coupon");
        QTest::addColumn<bool>("flags");
        QTest::newRow("all on") << true << true << true;
        QTest::newRow("images off") << false << true << true;
        QTest::newRow("coupon off") << true << false << true;
        QTest::newRow("flags off") << true << true << false;
    }
    void chipsFollowTheSwitches()
    {
        QFETCH(bool, images);
        QFETCH(bool, coupon);
        QFETCH(bool, flags);
        signIn();
        // The switches are set before the page opens, so the page is built with them.
        UserApiConfigs::updateUserSwitch(QStringLiteral("billimageon"), images ? 1 : 0);
        UserApiConfigs::updateUserSwitch(QStringLiteral("billflag"), flags ? 1 : 0);
        // The coupon is steered through the account: for a user whose time is after
        // kCouponDefaultOffSince it is off unless chosen otherwise. The signed-in account is
        // dropped first so that this later user can take its place.
        if (!coupon) {
            User late(kUid);
            late.time = UserApiConfigs::kCouponDefaultOffSince + 10;
            AccountManager::instance().resetForTest();
            QVERIFY(AccountManager::instance().onPreLogin(late, QStringLiteral("token")));
        }
        SubmitBillPage* page = open();
        QVERIFY(page);
        // A chip that is switched off doesn't exist at all: its getter returns null, so other code
        // has to check before using it.
        QCOMPARE(page->imageChip() != nullptr, images);
        QCOMPARE(page->couponChip() != nullptr, coupon);
        QCOMPARE(page->flagChip() != nullptr, flags);
        QVERIFY(page->dateChip());
        QCOMPARE(page->dateChip()->label(), S::editor_date_today());
        QCOMPARE(page->dateChip()->toolTip(), S::bill_time());
        // The accessible name joins purpose and value, since the label alone gives only the date.
        QCOMPARE(page->dateChip()->accessibleName(),
                 S::bill_time() + QLatin1Char(' ') + S::editor_date_today());
    }

    void dateChipAndPicker()
    {
        signIn();
        // With this switch on, the chip's text carries the time after the day.
        UserApiConfigs::updateUserSwitch(QStringLiteral("billtimeon"), 1);
        SubmitBillArgs args;
        args.billTime = localDateTime(2025, 3, 9, 18, 30);
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        QCOMPARE(page->dateChip()->label(), S::editor_date_yesterday() + QStringLiteral(" 18:30"));
        page->dateChip()->click();
        ModalOverlay* sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* picker = sheet->findChild<DatePickerWidget*>();
        QVERIFY(picker);
        QCOMPARE(picker->currentValue(), localDateTime(2025, 3, 9, 18, 30));
        // The picker opens on days, although the value it was given carries 18:30 as well.
        QCOMPARE(picker->mode(), DatePickerState::Mode::Date);

        // Cancelling keeps the date.
        auto* cancel = sheet->findChild<QAbstractButton*>(QStringLiteral("datePickerCancel"));
        QVERIFY(cancel);
        cancel->click();
        // The sheet may take a moment to close, so its end is waited for before the date is read.
        QTRY_VERIFY(!ModalOverlay::topOf(page));
        QCOMPARE(page->state().entry().date(), localDateTime(2025, 3, 9, 18, 30));

        // Confirming takes the picker's value and closes the sheet.
        page->dateChip()->click();
        // Each click opens a new sheet, so the sheet and its buttons have to be looked up again;
        // the earlier pointers belong to the closed one.
        sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* confirm = sheet->findChild<QAbstractButton*>(QStringLiteral("datePickerConfirm"));
        QVERIFY(confirm);
        confirm->click();
        QTRY_VERIFY(!ModalOverlay::topOf(page));
        // Confirming an untouched picker must give back the time too, and not fall to midnight.
        QCOMPARE(page->state().entry().date(), localDateTime(2025, 3, 9, 18, 30));

        // Setting the date in the entry is enough to renew both the label and the accessible name;
        // no call on the chip is needed.
        page->state().entry().setDate(localDateTime(2024, 12, 31, 7, 45));
        QCOMPARE(page->dateChip()->label(), QStringLiteral("2024-12-31 07:45"));
        QCOMPARE(page->dateChip()->accessibleName(), S::bill_time() + QStringLiteral(" 2024-12-31 07:45"));
    }

    void openingImagesClosesTheFee()
    {
        signIn();
        SubmitBillArgs args;
        args.initType = 2;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        BillEditorState& entry = page->state().entry();
        // The amount is set before the fee is opened, so the keypad has a known text to return to.
        entry.setMoney(QStringLiteral("8"));
        page->feeChip()->click();
        QVERIFY(entry.feeCheck());
        QVERIFY(page->imageChip());
        QCOMPARE(page->imageChip()->label(), S::image());

        // One entry is open at a time: opening the images switches the fee off and hides the
        // keypad.
        page->imageChip()->click();
        QVERIFY(entry.imageCheck());
        QVERIFY(!entry.feeCheck());
        QVERIFY(page->imagePanel());
        QVERIFY(page->imagePanel()->isVisible());
        QVERIFY(page->keypad()->isHidden());
        // The hidden keypad already holds the amount again, so closing the panel later shows 8 and
        // not the fee.
        QCOMPARE(page->keypad()->state().inputText(), QStringLiteral("8"));
        QVERIFY(page->imageChip()->isOn());
        // The accessible name tells what the next click does, so it changes between closing and
        // adding.
        QCOMPARE(page->imageChip()->accessibleName(), S::bill_image_panel_close());
        // The panel appears at once, while the fee line needs time to leave.
        QTRY_VERIFY(page->feeLayout()->isHidden());

        // Its done mark closes it again; the keypad comes back.
        page->imageChip()->checkButton()->click();
        QVERIFY(!entry.imageCheck());
        QVERIFY(page->imagePanel()->isHidden());
        QVERIFY(page->keypad()->isVisible());
        QCOMPARE(page->imageChip()->accessibleName(), S::bill_image_add());
    }

    void imagesStayOpenWhileUploading()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        // The recorder has to exist before the click that raises the toast.
        ToastRecorder toasts;
        auto ready = std::make_shared<FileItem>();
        ready->fileKey = QStringLiteral("img/a.jpg");
        // The pointers are shared with the page, so the test can finish this upload later by
        // changing the item's status.
        auto uploading = std::make_shared<FileItem>();
        uploading->status = FileItem::STATUS_UPLOADING;
        page->state().setImageItems({ready, uploading});
        QCOMPARE(page->imageChip()->label(), S::image());
        // Handing over a list doesn't change the chip's label; the count shows only after this
        // call.
        page->imageChip()->refreshCount();
        QCOMPARE(page->imageChip()->label(), S::image() + QStringLiteral("(2)"));
        page->imageChip()->click();
        QVERIFY(page->state().entry().imageCheck());
        QCOMPARE(page->imagePanel()->state()->fileItems().size(), 2);

        // The second click would close the panel, but one item is still uploading, so it gives a
        // message and changes nothing.
        page->imageChip()->click();
        QCOMPARE(toasts.texts(), QStringList{S::bill_image_is_uploading()});
        QVERIFY(page->state().entry().imageCheck());
        QVERIFY(page->imagePanel()->isVisible());

        // Once the upload is done the panel closes and its list is taken.
        uploading->status = FileItem::STATUS_DONE;
        // The item is removed in the panel's own list. That the page's list is down to 1 after
        // closing shows that the panel's list was taken over.
        page->imagePanel()->state()->removeItem(ready);
        page->imageChip()->click();
        QVERIFY(!page->state().entry().imageCheck());
        QCOMPARE(page->state().imageItems().size(), 1);
        QCOMPARE(page->imageChip()->label(), S::image() + QStringLiteral("(1)"));
    }

    void tapsBesideTheRemarkCloseThePanel()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        page->imageChip()->click();
        QVERIFY(page->state().entry().imageCheck());
        // Focus can arrive late, so it is waited for; without it the last check would prove
        // nothing.
        page->remarkField()->setFocus();
        QTRY_VERIFY(page->remarkField()->hasFocus());
        // One click beside the remark does both: it closes the image panel and takes the focus
        // from the remark.
        QTest::mouseClick(page->remarkLine()->moneyLabel(), Qt::LeftButton);
        QVERIFY(!page->state().entry().imageCheck());
        QVERIFY(!page->remarkField()->hasFocus());
    }

    void flagChipOpensTheDialog()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        BillFlagChip* chip = page->flagChip();
        QVERIFY(chip);
        const ThemeData& theme = ThemeHelper::currentTheme();
        // With no flag set the chip is drawn in the theme's hint colour; a set flag turns it to
        // the secondary colour.
        QCOMPARE(chip->flagColor(), theme.hintColor);
        chip->click();
        ModalOverlay* sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* dialog = sheet->findChild<BillFlagDialog*>();
        QVERIFY(dialog);
        QVERIFY(dialog->notBudgetRow());
        // The change stays in the dialog until onConfirm(), which writes it to the entry.
        dialog->toggleFlag(BillFlagDialog::kNotBudget);
        dialog->onConfirm();
        // Excluding the bill from the budget alone is stored as 2.
        QCOMPARE(page->state().entry().billFlag(), 2);
        QCOMPARE(chip->flagColor(), theme.scheme.secondary);
        QTRY_VERIFY(!ModalOverlay::topOf(page));
    }

    void switchingFlagsOffRemovesTheChip()
    {
        signIn();
        SubmitBillPage* page = open();
        QVERIFY(page);
        // A flag is set first, so that its return to 0 below can be seen.
        page->state().entry().setBillFlag(1);
        page->flagChip()->click();
        auto* dialog = ModalOverlay::topOf(page)->findChild<BillFlagDialog*>();
        QVERIFY(dialog);
        dialog->switchWidget()->toggle();
        // The toggle opens a question above the flag sheet, so topOf() now returns another overlay
        // than before.
        ModalOverlay* question = ModalOverlay::topOf(page);
        QVERIFY(question);
        auto* confirm = question->findChild<QAbstractButton*>(QStringLiteral("dialogConfirm"));
        QVERIFY(confirm);
        confirm->click();
        // The chip is removed from the open page, after which its getter returns null.
        QTRY_VERIFY(!page->flagChip());
        QCOMPARE(page->state().entry().billFlag(), 0);
        // The page's own switches and the stored setting have to agree, or the next editor would
        // bring the chip back.
        QVERIFY(!page->state().switches().flagOpen);
        QVERIFY(!UserApiConfigs::isBillFlagOpen());
    }

    void reimbursedBillKeepsItsAccount()
    {
        signIn();
        Bill bill;
        bill.id = 5;
        bill.userid = kUid;
        bill.type = Bill::kBaoxiao;
        bill.money = 30;
        bill.time = host->clock->nowSec();
        BillExtra extra;
        // This mark in the extra data locks the account; the bill type alone isn't what the test
        // relies on.
        extra.baoxiaoed = 1;
        bill.extra = extra;
        SubmitBillArgs args;
        args.editBill = bill;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        ToastRecorder toasts;
        QVERIFY(!page->state().canChangeAsset());
        // The chip can still be clicked, but answers with a message and opens no sheet.
        page->assetChip()->click();
        QCOMPARE(toasts.texts(), QStringList{S::bill_reimbursed_account_locked()});
        QVERIFY(!ModalOverlay::topOf(page));
    }

    void accountChooserSetsTheAccount()
    {
        signIn();
        QVERIFY(AssetDao().insertOrReplace(makeAsset(7, QStringLiteral("Wallet"))).ok());
        SubmitBillPage* page = open();
        QVERIFY(page);
        // The chooser's title depends on the tab, so income is selected before the chip is
        // clicked.
        page->selectTab(1);
        page->assetChip()->click();
        ModalOverlay* sheet = ModalOverlay::topOf(page);
        QVERIFY(sheet);
        auto* chooser = sheet->findChild<ChooseAssetSheetWidget*>();
        QVERIFY(chooser);
        QCOMPARE(chooser->options().title.value_or(QString()), S::choose_asset_for_income());
        QVERIFY(chooser->options().canChooseNull);
        // The choice is passed straight to the page's handler, without a click on a row in the
        // chooser.
        page->onAssetChosen(makeAsset(7, QStringLiteral("Wallet")));
        // value_or() turns a missing account into a failed comparison; reading an empty optional
        // would be undefined.
        QCOMPARE(page->state().entry().getChooseAsset(1).value_or(Asset()).assetId, qint64(7));
        // An account chosen by hand is marked as explicit, and from then on picking a category
        // leaves it alone.
        QVERIFY(page->state().explicitAsset());
    }

    void categoryPickTakesTheNewestAccount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("shown account") << int(Asset::kStatusNormal) << qint64(21);
        QTest::newRow("finished account") << int(Asset::kStatusFinished) << qint64(21);
        // A hidden account gives no account at all. The search doesn't go on to the older, visible
        // account 20.
        QTest::newRow("hidden account") << int(Asset::kStatusHidden) << qint64(-1);
    }
    void categoryPickTakesTheNewestAccount()
    {
        QFETCH(int, status);
        QFETCH(qint64, expected);
        signIn();
        QVERIFY(AssetDao().insertOrReplace(makeAsset(20, QStringLiteral("Old"))).ok());
        QVERIFY(AssetDao().insertOrReplace(makeAsset(21, QStringLiteral("New"), status)).ok());
        // Both bills are in category 300: account 20 was used two hours ago and 21 one hour ago,
        // so 21 is the newest.
        QVERIFY(BillDao().insertOrReplace(billInCategory(1, 300, 20, host->clock->nowSec() - 7200)).ok());
        QVERIFY(BillDao().insertOrReplace(billInCategory(2, 300, 21, host->clock->nowSec() - 3600)).ok());
        SubmitBillPage* page = open();
        QVERIFY(page);
        // A start account from somewhere else, to see it replaced.
        page->state().entry().changeAsset(0, makeAsset(20, QStringLiteral("Old")));
        page->state().loadAssetByChooseCategory(makeCategory(300, 0));
        const std::optional<Asset> chosen = page->state().entry().getChooseAsset(0);
        // No account is compared as -1, which lets the table hold that case as a plain number.
        QCOMPARE(chosen ? chosen->assetId : qint64(-1), expected);
    }

    void categoryPickLeavesAnExplicitChoice()
    {
        signIn();
        QVERIFY(AssetDao().insertOrReplace(makeAsset(21, QStringLiteral("New"))).ok());
        QVERIFY(BillDao().insertOrReplace(billInCategory(2, 300, 21, host->clock->nowSec() - 3600)).ok());
        SubmitBillPage* page = open();
        QVERIFY(page);
        // "No account" chosen in the chooser.
        page->onAssetChosen(std::nullopt);
        page->state().loadAssetByChooseCategory(makeCategory(300, 0));
        QVERIFY(!page->state().entry().getChooseAsset(0));

        // An income category without bills leaves a fresh editor's income
        // account empty, and only that one.
        host->window.reset();
        SubmitBillPage* fresh = open();
        QVERIFY(fresh);
        fresh->state().entry().changeAsset(1, makeAsset(21, QStringLiteral("New")));
        // Category 301 has no bills, so no account can be found and the income account set above
        // is cleared.
        fresh->state().loadAssetByChooseCategory(makeCategory(301, 1));
        QVERIFY(!fresh->state().entry().getChooseAsset(1));
        QCOMPARE(fresh->state().entry().getChooseAsset(0).has_value(), false);
    }

    void categoryPickIgnoredWhenEditing()
    {
        signIn();
        QVERIFY(AssetDao().insertOrReplace(makeAsset(21, QStringLiteral("New"))).ok());
        QVERIFY(BillDao().insertOrReplace(billInCategory(2, 300, 21, host->clock->nowSec() - 3600)).ok());
        // The edited bill has no account (-1), so account 21 would show at once if the pick took
        // effect.
        Bill bill = billInCategory(9, 300, -1, host->clock->nowSec());
        SubmitBillArgs args;
        args.editBill = bill;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        page->state().loadAssetByChooseCategory(makeCategory(300, 0));
        QVERIFY(!page->state().entry().getChooseAsset(0));
    }

    void chipsRowScrollsToASwitchedChip()
    {
        signIn();
        SubmitBillArgs args;
        args.initType = 2;
        SubmitBillPage* page = open(args);
        QVERIFY(page);
        // The window is made narrow so that the chips no longer fit and the row has something to
        // scroll.
        host->window->resize(300, 860);
        QScrollArea* row = page->chipsRow();
        // The new size reaches the scroll bar only after the layout has run.
        QTRY_VERIFY(row->horizontalScrollBar()->maximum() > 0);
        QCOMPARE(row->horizontalScrollBar()->value(), 0);
        QWidget* chip = page->flagChip();
        QVERIFY(chip);
        const int right = chip->x() + chip->width();
        page->scrollChipsLayout(chip, true);
        // The chip's right edge plus 28 px is brought to the right edge of the view, limited to
        // the end of the row. With a right edge at 400 and a view of 280 that is 400 + 28 - 280 =
        // 148.
        const int target =
            std::min(right + 28 - row->viewport()->width(), row->horizontalScrollBar()->maximum());
        QTRY_COMPARE(row->horizontalScrollBar()->value(), target);
        // In view already: nothing moves.
        page->scrollChipsLayout(page->dateChip(), false);
        // The position is right already, so a waiting check would pass at once. The fixed pause
        // gives an unwanted scroll time to show itself.
        QTest::qWait(250);
        QCOMPARE(row->horizontalScrollBar()->value(), target);
    }
};

ZV_TEST_MAIN(TestBillEditorChips)
#include "tst_bill_editor_chips.moc"
