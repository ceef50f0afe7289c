/*
 * Drives the amount dialog through real key presses and mouse clicks and checks what it shows and
 * what it hands back. A test opens the dialog over a fresh window with show(), fills fields with
 * type(), then confirms, cancels or taps outside. Results arrive through a callback that appends
 * to a shared list, so an empty list means that nothing was confirmed. An amount travels as two
 * numbers: the total, and a signed extra that is positive for a fee and negative for a coupon.
 */
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/cycle/repeattask/widget/bill_money_input_dialog.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"
#include "ui/kit/tips/tile_tips_item_widget.h"
#include "ui/kit/tips/tile_tips_list_sheet.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_dialog_button.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

using MoneyPair = BillMoneyInputDialog::MoneyPair;

/// What a test types: null leaves a field as it is.
struct Typed
{
    // An empty but non-null string is different from null: it clears the field, as type() does for
    // "".
    QString total;
    QString fee;
    QString coupon;
};

} // namespace

// QTest columns carry their values in a QVariant, so addColumn and QFETCH need the pair registered
// as a metatype.
Q_DECLARE_METATYPE(MoneyPair)

class TestBillMoneyInputDialog : public QObject
{
    Q_OBJECT

private:
    // Owns the window under the dialog. show() replaces it on each call, so a dialog pointer from
    // an earlier call must not be used afterwards.
    std::unique_ptr<QWidget> window;
    // Collects a result for each confirmation, so a test can tell one confirmation from none or
    // two. init() empties it between rows.
    QList<MoneyPair> confirmed;

    // Opens the dialog over a new phone-sized window and returns it for direct access to its
    // fields. The callback captures this and writes to the confirmed list, which outlives the
    // window.
    BillMoneyInputDialog* show(int billType, const MoneyPair& pair)
    {
        window = std::make_unique<QWidget>();
        window->resize(400, 860);
        window->show();
        window->activateWindow();
        // Keyboard focus needs an active window, so this waits for activation. The outcome is not
        // checked here; a window that never became active would show up in the focus comparisons
        // later.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window.get());
        return BillMoneyInputDialog::show(window.get(), billType, pair,
                                          [this](const MoneyPair& result) { confirmed.append(result); });
    }

    // An overlay can still be found on the window after it has been closed, so finding one is not
    // enough: it must also not report itself closed.
    bool dialogOpen() const
    {
        ModalOverlay* top = ModalOverlay::topOf(window.get());
        return top && !top->isClosed();
    }

    // Replaces the content of a field the way a user would, by selecting everything and typing
    // over it, so the dialog's reactions to editing run as well.
    static void type(QLineEdit* field, const QString& text)
    {
        // This comes before the check on the field, because a bill type may lack the field
        // altogether. For income the fee and coupon pointers are null, and their null text returns
        // here without failing.
        if (text.isNull())
            return;
        // A failed QVERIFY returns from this helper only. The calling test goes on, although it is
        // already marked as failed.
        QVERIFY(field);
        field->setFocus();
        field->selectAll();
        // keyClicks with an empty string sends no key at all, so the selected text has to be
        // removed with Delete.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            QTest::keyClicks(field, text);
    }

private Q_SLOTS:
    // Some expected toasts are written out in English in the data rows, so the language is set
    // again before each row, also after a row that loaded another one.
    void init()
    {
        QVERIFY(S::load(AppLocale(QStringLiteral("en"))));
        confirmed.clear();
    }
    void cleanup() { window.reset(); }

    // The second number decides which field is filled: -5 shows as "5" in the coupon field, 1 as
    // "1" in the fee field. A field that exists without a value expects "", one that must not
    // exist expects null.
    void fieldsByType_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<MoneyPair>("pair");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("coupon"); // null: no field
        QTest::addColumn<QString>("fee");    // null: no field
        QTest::newRow("spending with a coupon") << 0 << MoneyPair{250, -5} << "250"
                                                << "5" << QString();
        QTest::newRow("reimbursable") << 5 << MoneyPair{100, -1} << "100"
                                      << "1" << QString();
        QTest::newRow("income") << 1 << MoneyPair{100, 0} << "100" << QString() << QString();
        QTest::newRow("transfer with a fee") << 2 << MoneyPair{1001, 1} << "1001"
                                             << ""
                                             << "1";
        QTest::newRow("repayment with a coupon") << 3 << MoneyPair{1000, -4} << "1000"
                                                 << "4"
                                                 << "";
        // Amounts with a fraction are filled in with two decimals, 12.5 as "12.50", while whole
        // ones such as 250 have no decimal point.
        QTest::newRow("decimals kept") << 0 << MoneyPair{12.5, -0.3} << "12.50"
                                       << "0.30" << QString();
        QTest::newRow("nothing yet") << 2 << MoneyPair{0, 0} << ""
                                     << ""
                                     << "";
        QTest::newRow("no thousands separators")
            << 1 << MoneyPair{1234567.8, 0} << "1234567.80" << QString() << QString();
    }
    void fieldsByType()
    {
        QFETCH(int, billType);
        QFETCH(MoneyPair, pair);
        QFETCH(QString, total);
        QFETCH(QString, coupon);
        QFETCH(QString, fee);
        BillMoneyInputDialog* dialog = show(billType, pair);
        QVERIFY(dialog);
        QCOMPARE(dialog->totalField()->text(), total);
        // isNull() rather than isEmpty() matters here: "" stands for a field that is present and
        // blank, and isEmpty() would treat it as missing.
        QCOMPARE(dialog->couponField() != nullptr, !coupon.isNull());
        if (dialog->couponField())
            QCOMPARE(dialog->couponField()->text(), coupon);
        QCOMPARE(dialog->feeField() != nullptr, !fee.isNull());
        if (dialog->feeField())
            QCOMPARE(dialog->feeField()->text(), fee);
        // The subtitle only where fee and coupon exclude each other.
        QCOMPARE(dialog->subTitleLabel() != nullptr, !coupon.isNull() && !fee.isNull());
        // Focus may arrive only after the event loop has run, so this retries instead of comparing
        // once.
        QTRY_COMPARE(QApplication::focusWidget(), dialog->totalField());
        QCOMPARE(dialog->totalField()->placeholderText(), QStringLiteral("0.00"));
        QCOMPARE(dialog->totalField()->maxLength(), BillMoneyInputDialog::kMoneyLength);
    }

    // In these rows keep is a null string and leaves a field untouched, while none is the zero
    // pair, used both as a blank start and as the result column of refused rows.
    void confirming_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<MoneyPair>("pair");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<MoneyPair>("result");
        QTest::addColumn<QString>("toast");      // empty: accepted
        QTest::addColumn<QString>("focusField"); // after a refusal
        const MoneyPair none{0, 0};
        const QString keep;
        // The test types the fee before the coupon, so the 2 typed last empties the 3 and the
        // result is -2.
        QTest::newRow("fee then coupon: coupon wins") << 3 << MoneyPair{500, 0} << keep << "3"
                                                      << "2" << MoneyPair{500, -2} << ""
                                                      << "";
        QTest::newRow("coupon alone")
            << 2 << MoneyPair{500, 0} << keep << keep << "2" << MoneyPair{500, -2} << ""
            << "";
        QTest::newRow("transfer coupon empties fee")
            << 2 << MoneyPair{1001, 1} << keep << keep << "2" << MoneyPair{1001, -2} << ""
            << "";
        // The limit is inclusive: a fee of 1000 on a total of 1000 passes, and the next row shows
        // 1001 being refused.
        QTest::newRow("fee equal to the total")
            << 2 << MoneyPair{1000, 0} << keep << "1000" << keep << MoneyPair{1000, 1000} << ""
            << "";
        QTest::newRow("fee above the total") << 2 << MoneyPair{1000, 0} << keep << "1001" << keep << none
                                             << "Handling fee cannot exceed the total transfer-out amount"
                                             << "moneyFee";
        QTest::newRow("coupon above the total") << 3 << MoneyPair{500, 0} << keep << keep << "501" << none
                                                << "Coupon amount cannot be greater than total amount"
                                                << "moneyCoupon";
        QTest::newRow("coupon equal to the total")
            << 0 << MoneyPair{100, 0} << keep << keep << "100" << MoneyPair{100, -100} << ""
            << "";
        QTest::newRow("empty total") << 0 << none << keep << keep << keep << none << "Please enter an amount"
                                     << "";
        QTest::newRow("zero total") << 1 << none << "0" << keep << keep << none << "Please enter an amount"
                                    << "";
        QTest::newRow("income has no fee")
            << 1 << MoneyPair{88.8, 0} << keep << keep << keep << MoneyPair{88.8, 0} << ""
            << "";
        // The dialog opens with a coupon of 1. Typing "" deletes it, and the result must hold 0
        // rather than the old -1.
        QTest::newRow("empty coupon is none")
            << 0 << MoneyPair{100, -1} << keep << keep << "" << MoneyPair{100, 0} << ""
            << "";
        QTest::newRow("zero fee is none")
            << 2 << MoneyPair{100, 5} << keep << "0" << keep << MoneyPair{100, 0} << ""
            << "";
        QTest::newRow("decimals") << 0 << none << "19.99" << keep << "0.5" << MoneyPair{19.99, -0.5} << ""
                                  << "";
    }
    void confirming()
    {
        QFETCH(int, billType);
        QFETCH(MoneyPair, pair);
        QFETCH(QString, total);
        QFETCH(QString, fee);
        QFETCH(QString, coupon);
        QFETCH(MoneyPair, result);
        QFETCH(QString, toast);
        QFETCH(QString, focusField);
        // Set up before the dialog is opened, so that toasts from the whole exchange are recorded.
        ToastRecorder toasts;
        BillMoneyInputDialog* dialog = show(billType, pair);
        QVERIFY(dialog);
        // The order total, fee, coupon is part of the test, since typing one of the last two can
        // empty the other.
        type(dialog->totalField(), total);
        type(dialog->feeField(), fee);
        type(dialog->couponField(), coupon);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        if (toast.isEmpty()) {
            QVERIFY(toasts.texts().isEmpty());
            QCOMPARE(confirmed.size(), 1);
            QCOMPARE(confirmed[0], result);
            // The callback has already run by now, while the closing may still need the event
            // loop, hence the retry.
            QTRY_VERIFY(!dialogOpen());
            return;
        }
        // A refusal leaves three traces: exactly one toast, no result, and a dialog that stays
        // open. The focus is compared only for rows that name a field.
        QCOMPARE(toasts.texts(), QStringList{toast});
        QVERIFY(confirmed.isEmpty());
        QVERIFY(dialogOpen());
        if (!focusField.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget()->objectName(), focusField);
    }

    // Uses type 3 because it has both fields. The clearing is checked in both directions, then for
    // a zero.
    void feeAndCouponEmptyEachOther()
    {
        BillMoneyInputDialog* dialog = show(3, {500, 0});
        type(dialog->feeField(), QStringLiteral("3"));
        type(dialog->couponField(), QStringLiteral("2"));
        QCOMPARE(dialog->feeField()->text(), QString());
        type(dialog->feeField(), QStringLiteral("1"));
        QCOMPARE(dialog->couponField()->text(), QString());
        // A fee that reads 0 leaves the coupon alone.
        type(dialog->couponField(), QStringLiteral("2"));
        type(dialog->feeField(), QStringLiteral("0"));
        QCOMPARE(dialog->couponField()->text(), QStringLiteral("2"));
    }

    // Return walks from the total to the coupon and then to the fee, and confirms from the last
    // field. The two moves after the first focus are compared without a retry, so focus has to
    // change while the key press is handled.
    void enterMovesOnThenConfirms()
    {
        BillMoneyInputDialog* dialog = show(2, {100, 0});
        QTRY_COMPARE(QApplication::focusWidget(), dialog->totalField());
        QTest::keyClick(dialog->totalField(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog->couponField());
        QTest::keyClick(dialog->couponField(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), dialog->feeField());
        QTest::keyClicks(dialog->feeField(), QStringLiteral("2"));
        // The earlier two presses of Return must not have confirmed anything.
        QVERIFY(confirmed.isEmpty());
        QTest::keyClick(dialog->feeField(), Qt::Key_Return);
        QCOMPARE(confirmed.size(), 1);
        // The extra parentheses keep the comma inside the braces from splitting the macro
        // argument.
        QCOMPARE(confirmed[0], (MoneyPair{100, 2}));
    }

    void moneyRuleOnTheFields()
    {
        BillMoneyInputDialog* dialog = show(0, {0, 0});
        // The third decimal and the letter are refused as they are typed: 12.34 is complete, and
        // then neither 5 nor a changes the text.
        type(dialog->totalField(), QStringLiteral("12.345a"));
        QCOMPARE(dialog->totalField()->text(), QStringLiteral("12.34"));
    }

    // A null typed text keeps the amount the dialog was opened with; the last row types a longer
    // one over it.
    void largeAmountsShowWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("typed");
        QTest::newRow("English, given") << QStringLiteral("en") << QString();
        QTest::newRow("Chinese, given") << QStringLiteral("zh") << QString();
        QTest::newRow("English, typed") << QStringLiteral("en") << QStringLiteral("987654321.99");
    }
    void largeAmountsShowWhole()
    {
        QFETCH(QString, language);
        QFETCH(QString, typed);
        QVERIFY(S::load(AppLocale(language)));
        // The fields of a transfer share the phone-wide dialog with two others.
        BillMoneyInputDialog* dialog = show(Bill::kTransfer, {1234567.89, 5});
        QLineEdit* total = dialog->totalField();
        type(total, typed);
        const QString text = typed.isNull() ? QStringLiteral("1234567.89") : typed;
        QCOMPARE(total->text(), text);
        // The field scrolls nothing out of view: its text fits inside it.
        QTRY_VERIFY(total->width() > 0);
        // Lets pending layout work finish, so the widths measured below are the final ones.
        QApplication::processEvents();
        // The field's style pads its text by 8 px on each side.
        const int room = total->contentsRect().marginsRemoved(total->textMargins()).width() - 2 * 8;
        // With no text margins, contents of 120 px leave 104 px of room, and the text must be
        // narrower than that.
        QVERIFY2(total->fontMetrics().horizontalAdvance(text) < room,
                 qPrintable(QStringLiteral("%1 px for %2").arg(room).arg(text)));
        // And the field stays inside the dialog.
        const QRect at(total->mapTo(dialog, QPoint()), total->size());
        QVERIFY(dialog->rect().contains(at));
    }

    // Covers two ways out, the cancel button and a tap outside the dialog. Both must close it
    // without adding a result.
    void closingWithoutAnAnswer()
    {
        BillMoneyInputDialog* dialog = show(0, {100, 0});
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialogOpen());
        QVERIFY(confirmed.isEmpty());

        // Opens a second dialog in a new window, which destroys the first one along with its
        // window.
        show(0, {100, 0});
        QVERIFY(dialogOpen());
        // A tap on the barrier.
        QTest::mouseClick(ModalOverlay::topOf(window.get()), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(!dialogOpen());
        QVERIFY(confirmed.isEmpty());
    }

    // The coupon text depends on the type: 0 and 1 share the spending wording, 2 and 3 the
    // transfer wording. The fee text is the same for all four.
    void tipsSheet_data()
    {
        QTest::addColumn<int>("billType");
        QTest::addColumn<QString>("couponText");
        QTest::newRow("spending") << 0 << S::coupon_hint_spend() + "\n" + S::coupon_eg_1();
        QTest::newRow("income") << 1 << S::coupon_hint_spend() + "\n" + S::coupon_eg_1();
        QTest::newRow("transfer") << 2 << S::coupon_hint_transfer() + "\n" + S::coupon_eg_2();
        QTest::newRow("repayment") << 3 << S::coupon_hint_transfer() + "\n" + S::coupon_eg_2();
    }
    void tipsSheet()
    {
        QFETCH(int, billType);
        QFETCH(QString, couponText);
        BillMoneyInputDialog* dialog = show(billType, {100, 0});
        QTest::mouseClick(dialog->helpButton(), Qt::LeftButton);
        // Searched from the window rather than from the dialog, so the sheet is found wherever it
        // sits beneath the window.
        auto* tips = window->findChild<TileTipsListSheet*>(QStringLiteral("moneyTipsSheet"));
        QVERIFY(tips);
        QCOMPARE(tips->header()->titleWidget()->titleLabel()->text(), S::common_tips());
        const QList<QWidget*> rows = tips->rows();
        QCOMPARE(rows.size(), 2);
        auto* feeRow = qobject_cast<TileTipsItemWidget*>(rows[0]);
        auto* couponRow = qobject_cast<TileTipsItemWidget*>(rows[1]);
        QVERIFY(feeRow && couponRow);
        QCOMPARE(feeRow->titleLabel()->text(), S::fee());
        QCOMPARE(feeRow->textLabel()->text(), S::fee_for_transfer_hint() + "\n" + S::fee_for_transfer_eg());
        QCOMPARE(couponRow->titleLabel()->text(), S::coupon());
        QCOMPARE(couponRow->textLabel()->text(), couponText);
        QCOMPARE(tips->confirmButton()->button()->text(), S::common_i_see());
        QTest::mouseClick(tips->confirmButton()->button(), Qt::LeftButton);
        // Looks the sheet up again by name instead of using the old pointer, which may dangle once
        // the sheet is deleted.
        QTRY_VERIFY(!window->findChild<TileTipsListSheet*>(QStringLiteral("moneyTipsSheet")));
        // The amount dialog is still there.
        QVERIFY(dialogOpen());
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source
// file, not in a header.
ZV_TEST_MAIN(TestBillMoneyInputDialog)
#include "tst_bill_money_input_dialog.moc"
