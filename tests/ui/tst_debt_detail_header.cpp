/*
 * Checks the detail header of a debt or loan in two stages. The first calls the static functions
 * that turn an asset and its bill statistics into captioned values, and a window size into a grid,
 * with no widget involved. The second builds the header in a host window and checks what depends
 * on layout: the column count after a resize, room for captions, aligned values and the dialog
 * behind the finish date. The assets are plain objects that are never stored, and interest totals
 * come from a bill list filled by hand.
 */
#include "core/date_utils.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/billlist/range_bill_list_debt.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_header.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"

#include <QAbstractButton>
#include <QLabel>

using namespace zv;
using namespace zv::test;

namespace {

constexpr qint64 kDetailCreated = 1700000000; // 2023-11-15 in Shanghai

// The balance is passed separately from principal and paid amount and is not checked against them,
// so a test can set up an overpaid debt or an unknown kind. The id 9 is what interest bills must
// point to.
Asset detailDebt(int stype, double principal, double paid, double money)
{
    Asset a(QStringLiteral("42"));
    a.assetId = 9;
    a.name = QStringLiteral("Mia");
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.createtime = kDetailCreated;
    LoanInfo loan;
    loan.money = principal;
    loan.totalpay = paid;
    a.loanInfo = loan;
    return a;
}

// Links the bill to the debt through fromid, with the account in assetid, the same layout the
// repayment form gives its interest bills. Adding the id to the time gives each bill its own
// moment.
Bill interestBill(qint64 id, int type, double money, qint64 debtId)
{
    Bill b =
        Bill::newInstance(QStringLiteral("42"), type, std::nullopt, money, kDetailCreated + id, std::nullopt);
    b.id = id;
    b.fromid = debtId;
    b.assetid = 31;
    return b;
}

// Flattening the items into one list lets a single comparison check captions, order and count
// together; valuesOf does the same for the values.
QStringList captionsOf(const QList<DebtAssetDetailHeader::Item>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.caption;
    return out;
}

QStringList valuesOf(const QList<DebtAssetDetailHeader::Item>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << item.value;
    return out;
}

} // namespace

class TestDebtDetailHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The shortest list a valid debt gives: six items, with no rows for the missing start and end
    // dates. Amounts are shown without their sign, so a balance of -700 reads as 700 left to pay.
    void debtWithoutDates()
    {
        const Asset debt = detailDebt(51, -1000, 300, -700);
        const auto items = DebtAssetDetailHeader::items(debt, StatSet());
        QCOMPARE(captionsOf(items),
                 (QStringList{S::title_debtloan_left_pay_amount(), S::title_debtloan_total_amount(),
                              S::title_debt_payed_amount(), S::title_debtloan_total_lixi(),
                              S::debtloan_add_date(), S::title_debt_incount()}));
        QCOMPARE(valuesOf(items), (QStringList{formatMoney(700), formatMoney(1000), formatMoney(300),
                                               formatMoney(0), time2Date(kDetailCreated), S::common_yes()}));
        // The amount left is flagged as the main item and the total after it is not.
        QVERIFY(items.at(0).main);
        QVERIFY(!items.at(1).main);
    }

    // The longest list, nine items: the two date rows stand between the interest and the date the
    // loan was added, and the finish date comes last.
    void finishedLoanWithBothDates()
    {
        Asset loan = detailDebt(52, 500, 100, 400);
        loan.loanInfo->startdate = QStringLiteral("2024-03-05");
        loan.loanInfo->enddate = QStringLiteral("2025-03-05");
        loan.status = Asset::kStatusFinished;
        // Zero makes the "incount" row say no. The debt test leaves the field at its default and
        // gets yes.
        loan.incount = 0;
        AssetExtra extra;
        extra.ftime = kDetailCreated + 86400;
        loan.extra = extra;
        const auto items = DebtAssetDetailHeader::items(loan, StatSet());
        QCOMPARE(captionsOf(items),
                 (QStringList{S::title_debtloan_left_get_amount(), S::title_debtloan_total_amount(),
                              S::title_loan_payed_amount(), S::title_debtloan_total_lixi(),
                              S::title_debtloan_date(), S::title_pay_debt_date(), S::debtloan_add_date(),
                              S::title_loan_incount(), S::debtloan_finish_date()}));
        QCOMPARE(items.at(4).value, QStringLiteral("2024-03-05"));
        QCOMPARE(items.at(5).value, QStringLiteral("2025-03-05"));
        QCOMPARE(items.at(7).value, S::common_no());
        QCOMPARE(items.at(8).value, time2Date(kDetailCreated + 86400));
        // Marks the item that opens the explanation dialog when tapped.
        QVERIFY(items.at(8).finishHint);
    }

    // The finish date has several ways of being absent: no extra data, extra data without a time,
    // and a time of 0. All three must show the "not set" text and not a date.
    void finishDate_data()
    {
        QTest::addColumn<bool>("withExtra");
        QTest::addColumn<qint64>("ftime"); // -1: none
        QTest::addColumn<bool>("notSet");

        QTest::newRow("no extra") << false << qint64(-1) << true;
        QTest::newRow("extra without time") << true << qint64(-1) << true;
        QTest::newRow("time 0") << true << qint64(0) << true;
        QTest::newRow("time set") << true << kDetailCreated << false;
    }
    void finishDate()
    {
        QFETCH(bool, withExtra);
        QFETCH(qint64, ftime);
        QFETCH(bool, notSet);
        Asset debt = detailDebt(51, -10, 0, -10);
        debt.status = Asset::kStatusFinished;
        if (withExtra) {
            AssetExtra extra;
            // The -1 from the table leaves the field unset, which is a different case from storing
            // 0.
            if (ftime >= 0)
                extra.ftime = ftime;
            debt.extra = extra;
        }
        const auto items = DebtAssetDetailHeader::items(debt, StatSet());
        // Six items as for an open debt, plus the finish date.
        QCOMPARE(items.size(), 7);
        QCOMPARE(items.last().value, notSet ? S::common_not_set() : time2Date(ftime));
    }

    // Empty date strings count as missing and add no rows. Missing amounts, or a missing loanInfo
    // as a whole, show as zero while the number of items stays at six.
    void emptyDatesAndMissingAmounts()
    {
        Asset debt = detailDebt(51, 0, 0, 0);
        debt.loanInfo->startdate = QString();
        debt.loanInfo->enddate = QString();
        debt.loanInfo->money.reset();
        debt.loanInfo->totalpay.reset();
        QCOMPARE(DebtAssetDetailHeader::items(debt, StatSet()).size(), 6);
        debt.loanInfo.reset();
        const auto items = DebtAssetDetailHeader::items(debt, StatSet());
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.at(1).value, formatMoney(0));
        QCOMPARE(items.at(2).value, formatMoney(0));
    }

    // A debt shows its balance negated and never below zero: -700 gives 700, while an overpaid +50
    // gives 0. A loan shows its balance as it is, and any other kind gets "--" with zero.
    void leftAmount_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("shown");

        QTest::newRow("debt") << 51 << -700.0 << S::title_debtloan_left_pay_amount() << 700.0;
        QTest::newRow("overpaid debt") << 51 << 50.0 << S::title_debtloan_left_pay_amount() << 0.0;
        QTest::newRow("loan") << 52 << 400.0 << S::title_debtloan_left_get_amount() << 400.0;
        QTest::newRow("other kind") << 12 << 400.0 << QStringLiteral("--") << 0.0;
    }
    void leftAmount()
    {
        QFETCH(int, stype);
        QFETCH(double, money);
        QFETCH(double, shown);
        const auto items = DebtAssetDetailHeader::items(detailDebt(stype, money, 0, money), StatSet());
        QTEST(items.at(0).caption, "caption");
        QCOMPARE(items.at(0).value, formatMoney(shown));
    }

    // Both rows use the same three bills, and the kind of asset decides which count: a loan adds
    // the interest received, 20 + 30 = 50, and a debt takes the 5 that was paid.
    void interestOfTheBillList_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<double>("interest");

        QTest::newRow("loan counts interest received") << 52 << 50.0;
        QTest::newRow("debt counts interest paid") << 51 << 5.0;
    }
    void interestOfTheBillList()
    {
        QFETCH(int, stype);
        QFETCH(double, interest);
        const Asset asset = detailDebt(stype, 100, 0, 100);
        RangeBillListDebt list(asset);
        list.refresh({interestBill(1, Bill::kDebtInterestIn, 20, 9),
                      interestBill(2, Bill::kDebtInterestIn, 30, 9),
                      interestBill(3, Bill::kDebtInterestOut, 5, 9)});
        const auto items = DebtAssetDetailHeader::items(asset, list.stat);
        QCOMPARE(items.at(3).value, formatMoney(interest));
        // The widget draws the same figure from the list itself, so it must agree with the static
        // call above.
        DebtAssetDetailHeader header(asset, list);
        QCOMPARE(header.shownItems().at(3).value, formatMoney(interest));
    }

    // The item count matters on a tablet: four items get two columns, while five or six get four.
    // There the ratio also depends on orientation, 2.5 in landscape against 1.5 in portrait. A
    // desktop keeps four columns and a phone two, both with a ratio of 3.2.
    void gridFor_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");

        QTest::newRow("tablet, four items") << QSize(820, 1180) << 4 << 2 << 3.0;
        QTest::newRow("tablet landscape, six") << QSize(1000, 700) << 6 << 4 << 2.5;
        QTest::newRow("tablet portrait, six") << QSize(820, 1180) << 6 << 4 << 1.5;
        QTest::newRow("tablet portrait, five") << QSize(600, 900) << 5 << 4 << 1.5;
        QTest::newRow("desktop") << QSize(1280, 800) << 9 << 4 << 3.2;
        QTest::newRow("desktop, four") << QSize(1280, 800) << 4 << 4 << 3.2;
        QTest::newRow("phone") << QSize(400, 860) << 9 << 2 << 3.2;
    }
    void gridFor()
    {
        QFETCH(QSize, window);
        QFETCH(int, items);
        const DebtAssetDetailHeader::Grid grid = DebtAssetDetailHeader::gridFor(QSizeF(window), items);
        QTEST(grid.columns, "columns");
        QTEST(grid.ratio, "ratio");
    }

    void headerFollowsTheWindow()
    {
        const Asset debt = detailDebt(51, -1000, 300, -700);
        RangeBillListDebt list(debt);
        auto* header = new DebtAssetDetailHeader(debt, list);
        PageHost host(header, QSize(400, 860));
        QCOMPARE(header->cells().size(), 6);
        QCOMPARE(header->grid().columns, 2);
        host.widget.resize(1280, 800);
        // The columns are worked out again when the resize reaches the header, so the check waits
        // for it and does not expect it at once.
        QTRY_COMPARE(header->grid().columns, 4);
    }

    // On the narrow window a caption could be shortened or run into the next row. Comparing the
    // shown text with the full text catches the first, comparing each cell with the one two places
    // earlier the second.
    void phoneCellsShowTheirCaptionsAndKeepApart()
    {
        const Asset debt = detailDebt(51, -1000, 300, -700);
        RangeBillListDebt list(debt);
        auto* header = new DebtAssetDetailHeader(debt, list);
        PageHost host(header, QSize(400, 860));
        QTRY_VERIFY(header->width() > 0);
        const QList<QWidget*> cells = header->cells();
        for (QWidget* cell : cells) {
            for (auto* caption : cell->findChildren<ElidedLabel*>())
                QVERIFY2(caption->shownText() == caption->text(), qPrintable(caption->text()));
        }
        // Two columns: each cell starts below the one above it, with a gap.
        for (qsizetype i = 2; i < cells.size(); ++i)
            QVERIFY(cells.at(i)->geometry().top() >= cells.at(i - 2)->geometry().bottom() + 8);
    }

    // The same checks run at three window sizes, because each gives a different column count, cell
    // shape or both.
    void captionsKeepClearOfTheirValues_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("phone") << QSize(400, 860);
        QTest::newRow("tablet") << QSize(820, 1180);
        QTest::newRow("desktop") << QSize(1280, 800);
    }
    void captionsKeepClearOfTheirValues()
    {
        QFETCH(QSize, window);
        // A finished loan: every caption, the long ones and the finish date's
        // with its marker, in English ("Total Loan Amount" takes two lines on a phone).
        Asset loan = detailDebt(52, 12000, 3500, 8500);
        // Being finished adds the seventh item, the finish date with its marker, even though no
        // finish time is set.
        loan.status = Asset::kStatusFinished;
        RangeBillListDebt list(loan);
        auto* header = new DebtAssetDetailHeader(loan, list);
        PageHost host(header, window);
        QTRY_VERIFY(header->width() > 0);
        const QList<HeaderItemWidget*> items = header->findChildren<HeaderItemWidget*>();
        // One item widget per cell. The row check further down also relies on the widgets being
        // returned in cell order.
        QCOMPARE(items.size(), header->cells().size());
        // Labels in different cells have different parents, so their rectangles can be compared
        // only after mapping them into the header's coordinates.
        const auto inHeader = [header](const QWidget* w) { return QRect(w->mapTo(header, QPoint()), w->size()); };
        for (const HeaderItemWidget* item : items) {
            const QRect caption = inHeader(item->captionLabel());
            const QRect value = inHeader(item->valueLabel());
            // QRect::bottom is the last pixel row inside the rectangle, so a difference above 4
            // means at least four free rows between caption and value.
            QVERIFY2(value.top() - caption.bottom() > 4,
                     qPrintable(item->captionLabel()->text() + QStringLiteral(" touches its value")));
            // The caption's lines fit the label it is drawn in.
            QVERIFY(item->captionLabel()->height() >= item->captionLabel()->heightForWidth(item->captionLabel()->width()));
        }
        // The values of a row stand on one line.
        const int columns = header->grid().columns;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // Index of the first item in the same row. With four columns, item 6 gives 6 - 2 = 4,
            // so it is compared with item 4.
            const qsizetype rowStart = i - i % columns;
            QCOMPARE(inHeader(items.at(i)->valueLabel()).bottom(), inHeader(items.at(rowStart)->valueLabel()).bottom());
        }
    }

    // Tapping the finish date opens a dialog that only explains it: one confirm button, no cancel
    // button, and a tap beside it closes it too.
    void finishHintOpensADialog()
    {
        Asset debt = detailDebt(51, -10, 10, 0);
        debt.status = Asset::kStatusFinished;
        RangeBillListDebt list(debt);
        auto* header = new DebtAssetDetailHeader(debt, list);
        PageHost host(header, QSize(1280, 800));
        // The finish date is the last cell, and the cast succeeds only if that cell can be tapped.
        auto* finish = qobject_cast<TapSurface*>(header->cells().last());
        QVERIFY(finish);
        QVERIFY(header->findChild<QWidget*>(QStringLiteral("debt_finish_hint_marker")));
        finish->tap();
        // The dialog sits in an overlay above the header, so it is looked up through the overlay
        // and not among the header's own children.
        ModalOverlay* overlay = ModalOverlay::topOf(header);
        QVERIFY(overlay);
        auto* dialog = overlay->findChild<ZVDialogReact*>();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), S::debtloan_finish_date());
        QCOMPARE(dialog->messageLabel()->text(), S::debtloan_finish_date_hint());
        QVERIFY(!dialog->cancelButton());
        QVERIFY(dialog->confirmButton());
        QVERIFY(overlay->barrierDismissible());
    }
};

ZV_TEST_MAIN(TestDebtDetailHeader)
#include "tst_debt_detail_header.moc"
