/*
 * Checks how a bill becomes what the user sees: amount texts, the row's layout, painted pixels and
 * the reaction to clicks. Many tests build a Bill with makeBill, change a field or two and pass it
 * to BillDataHelper::getDisplayMoney or BillViewHelper::buildRow; the result is compared directly,
 * measured with BillItemPainter::layout, or reached through a widget or list view. The user id
 * hook, the fake clock, the network peak period and the BillItemActions openers are state shared
 * by the whole process. init and cleanup set them again around each run, so a test can replace
 * them without affecting the next one.
 */
#include "core/app_helper.h"
#include "core/core_hooks.h"
#include "core/date_utils.h"
#include "i18n/s.h"
#include "model/billlist/bill_group_day.h"
#include "model/billlist/bill_group_debt.h"
#include "support/fake_clock.h"
#include "support/test_main.h"
#include "ui/bill/bill_data_helper.h"
#include "ui/bill/bill_group_header_widget.h"
#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_item.h"
#include "ui/bill/bill_item_actions.h"
#include "ui/bill/bill_item_painter.h"
#include "ui/bill/bill_item_type_dot.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/bill_list_delegate.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/bill_view_helper.h"
#include "ui/bill/import_bill_item_row.h"
#include "ui/bill/installment_plan_bill_item_row.h"
#include "ui/kit/amount_fit.h"
#include "ui/kit/elided_label.h"
#include "ui/theme/font_configs.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSignalSpy>
#include <QFontMetricsF>
#include <QTest>

using namespace zv;

// QTest::addColumn and QFETCH keep their values by meta type, so both types used as columns below
// must be declared to it. The macro has to stand outside a namespace, hence the qualified names.
Q_DECLARE_METATYPE(zv::Bill)
Q_DECLARE_METATYPE(zv::BillRowLayout)

namespace {

// Used both as the signed-in user (see init) and as the owner of every bill from makeBill. The two
// must agree, or plain rows would gain a member icon.
const QString kMe = QStringLiteral("10086");

// The amount is passed without a sign; the sign shown comes from the type, so 100 reads "-100.00"
// for type 0 and "+100.00" for type 1.
Bill makeBill(int type, double money, qint64 id = 1)
{
    Bill b;
    b.id = id;
    b.userid = kMe;
    b.type = type;
    b.money = money;
    // An unsynced bill gets a mark outside the peak period, and that mark alone turns a OneLine
    // row into SecondLine. Starting as synced keeps the layout tests free of it.
    b.status = Bill::kStatusSynced;
    // Bill time is in seconds while the fake clock takes milliseconds. The value is local time,
    // one hour after the 09:00 that init sets.
    b.time = QDateTime(QDate(2026, 3, 5), QTime(10, 0)).toSecsSinceEpoch();
    return b;
}

// Creates the optional extra on first use and keeps an existing one, so refund and reimburse can
// both be applied to one bill. The reference points into the bill and must not outlive it.
BillExtra& extraOf(Bill& b)
{
    if (!b.extra)
        b.extra = BillExtra();
    return *b.extra;
}

// Assigns the whole map, so a second call replaces the first amount and does not add to it. The
// key is an id that no bill made here has.
void refund(Bill& b, double amount)
{
    extraOf(b).rfds = BillIdAmounts{{900, amount}};
}

// Fills a different map from refund, with the same replacing behaviour, so the order of the two
// calls does not matter.
void reimburse(Bill& b, double amount)
{
    extraOf(b).bxs = BillIdAmounts{{901, amount}};
}

// Builds a pack with no money of its own and hands it the records through addPackBill. Its id 77
// must differ from the ids of the records, because tests tell from the id whether the pack or its
// member was drawn or opened.
Bill packOf(const QList<Bill>& records)
{
    Bill pack = makeBill(Bill::kPack, 0, 77);
    pack.packId = 5;
    pack.assetid = 3;
    for (const Bill& r : records)
        pack.addPackBill(r);
    return pack;
}

} // namespace

// QTest runs each private slot as a test; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. init and cleanup surround each of these runs.
class TestBillRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        CoreHooks::userId = [] { return kMe; };
        // The clock is replaced before the peak period is reset, so that the period is worked out
        // from the fake time, 5 March 2026 at 09:00, and not from the machine's date.
        m_clock = std::make_unique<test::FakeClock>(QDateTime(QDate(2026, 3, 5), QTime(9, 0)).toMSecsSinceEpoch());
        resetNetworkPeakPeriod();
        BillItemActions::resetOpeners();
    }
    // QTest also calls this after a failed check, which matters because several tests return early
    // from a failure with their replacements still in place.
    void cleanup()
    {
        CoreHooks::userId = [] { return QString(); };
        resetNetworkPeakPeriod();
        m_clock.reset();
        // Tests install openers that capture their local variables by reference. Left in place,
        // such an opener would refer to variables that are gone.
        BillItemActions::resetOpeners();
    }

    // "money" is what remains after refunds and reimbursements, "total" the amount before them.
    // "displayType" is the type the remainder is shown as, which can differ from the bill's own.
    // "withReal" asks for a closing detail that spells out the actual amount.
    void displayMoney_data()
    {
        QTest::addColumn<Bill>("bill");
        QTest::addColumn<bool>("withReal");
        QTest::addColumn<int>("displayType");
        QTest::addColumn<QString>("money");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("details");

        // Labels and separators are taken from S, so the expectations follow the texts in use; the
        // amounts are written out.
        const QString sp = S::common_money_space();
        QTest::newRow("plain spending") << makeBill(0, 100) << true << 0 << "-100.00" << "-100.00" << QStringList{};
        {
            // 100 - 30 leaves 70. The two rows share one bill and differ in withReal alone, which
            // adds the actual spending of 70.00 after the refund.
            Bill b = makeBill(0, 100);
            refund(b, 30);
            QTest::newRow("partly refunded")
                << b << false << 0 << "-70.00" << "-100.00" << QStringList{S::refund_money_prefix() + sp + "30.00"};
            QTest::newRow("partly refunded, actual")
                << b << true << 0 << "-70.00" << "-100.00"
                << QStringList{S::refund_money_prefix() + sp + "30.00", S::spend_real() + sp + "70.00"};
        }
        {
            // Nothing remains, yet the sign of a spending is kept: "-0.00". The detail is a single
            // text for a full refund, without an amount.
            Bill b = makeBill(0, 100);
            refund(b, 100);
            QTest::newRow("fully refunded") << b << false << 0 << "-0.00" << "-100.00"
                                            << QStringList{S::refund_money_all()};
        }
        {
            // 100 - 130 = -30: more came back than was spent, so the type turns from 0 to 1, the
            // money reads "+30.00" and the closing label is the one for income. The total keeps
            // the original "-100.00".
            Bill b = makeBill(0, 100);
            refund(b, 130);
            QTest::newRow("refunds beyond the amount") << b << true << 1 << "+30.00" << "-100.00"
                                                       << QStringList{S::refund_money_prefix() + sp + "130.00",
                                                                      S::income_real() + sp + "30.00"};
        }
        {
            // The mirror case: an income of 100 with 130 given back is shown as a spending of 30,
            // while its total stays "+100.00".
            Bill b = makeBill(1, 100);
            refund(b, 130);
            QTest::newRow("income refunded beyond") << b << false << 0 << "-30.00" << "+100.00"
                                                    << QStringList{S::refund_money_prefix() + sp + "130.00"};
        }
        {
            // The 40 not covered counts as spending, so type 5 is displayed as type 0 with a
            // minus. The total of a type 5 bill carries no sign.
            Bill b = makeBill(5, 100);
            reimburse(b, 60);
            QTest::newRow("partly reimbursed") << b << false << 0 << "-40.00" << "100.00"
                                               << QStringList{S::baoxiao_money_prefix() + sp + "60.00"};
        }
        {
            // With nothing left the bill stays type 5, and "0.00" has no sign, unlike the fully
            // refunded spending above.
            Bill b = makeBill(5, 100);
            reimburse(b, 100);
            QTest::newRow("fully reimbursed") << b << false << 5 << "0.00" << "100.00"
                                              << QStringList{S::baoxiao_money_all()};
        }
        {
            // 120 - 100 = 20 is a gain, so the display type becomes income with a plus.
            Bill b = makeBill(5, 100);
            reimburse(b, 120);
            QTest::newRow("reimbursed beyond") << b << false << 1 << "+20.00" << "100.00"
                                               << QStringList{S::baoxiao_money_prefix() + sp + "120.00"};
        }
        {
            // Both amounts are taken off: 100 - 30 - 50 = 20. Here the type stays 5 and the amount
            // unsigned, and the details list the refund before the reimbursement.
            Bill b = makeBill(5, 100);
            refund(b, 30);
            reimburse(b, 50);
            QTest::newRow("refunded and reimbursed")
                << b << false << 5 << "20.00" << "100.00"
                << QStringList{S::refund_money_prefix() + sp + "30.00", S::baoxiao_money_prefix() + sp + "50.00"};
        }
        {
            // A positive argument is a fee. It is added to the amount, 100 + 2 = 102, and the
            // closing detail names the 100.00 that arrives.
            Bill b = makeBill(2, 100);
            b.setFeeOrCoupon(2);
            QTest::newRow("transfer with fee") << b << true << 2 << "102.00" << "102.00"
                                               << QStringList{S::fee() + sp + "2.00",
                                                              S::transfer_in_real() + sp + "100.00"};
        }
        {
            // A negative argument is a coupon. Its size is still added, giving the same 102.00,
            // and the detail shows 2.00 without the minus; the closing label is now the one for
            // the amount going out.
            Bill b = makeBill(2, 100);
            b.setFeeOrCoupon(-2);
            QTest::newRow("transfer with coupon") << b << true << 2 << "102.00" << "102.00"
                                                  << QStringList{S::coupon_short() + sp + "2.00",
                                                                 S::transfer_out_real() + sp + "100.00"};
        }
        {
            // For this type the fee enters the total but not the money. The closing detail has an
            // empty label, so its text starts with the separator.
            Bill b = makeBill(9, 100);
            b.setFeeOrCoupon(2);
            QTest::newRow("other type with fee has no label")
                << b << true << 9 << "100.00" << "102.00"
                << QStringList{S::fee() + sp + "2.00", sp + "100.00"};
        }
    }

    // QTEST compares with the named column of the current row, so a column renamed in the table
    // has to be renamed here too. No bill in the table has a currency extra, hence no second
    // currency text in any row.
    void displayMoney()
    {
        QFETCH(Bill, bill);
        QFETCH(bool, withReal);
        const BillMoneyItems items = BillDataHelper::getDisplayMoney(bill, withReal);
        QTEST(items.displayType, "displayType");
        QTEST(items.moneyStr, "money");
        QTEST(items.totalMoneyStr, "total");
        QTEST(items.detailStrs, "details");
        QVERIFY(!items.currencyMoneyStr);
    }

    // The bill is 100 USD in each row. The base amount is preferred and marked "≈", provided its
    // currency differs from the source and its value is not zero; otherwise the target amount is
    // used and marked "="; with neither there is no second line. So CNY 700 wins over EUR 90, but
    // CNY 0 gives way to it.
    void secondCurrencyLine_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<double>("baseValue");
        QTest::addColumn<QString>("target");
        QTest::addColumn<double>("targetValue");
        QTest::addColumn<QString>("prefix");

        QTest::newRow("base wins") << "CNY" << 700.0 << "EUR" << 90.0 << QStringLiteral("≈");
        QTest::newRow("base equals source") << "USD" << 100.0 << "EUR" << 90.0 << QStringLiteral("=");
        QTest::newRow("no base amount") << "CNY" << 0.0 << "EUR" << 90.0 << QStringLiteral("=");
        QTest::newRow("neither") << "USD" << 100.0 << "" << 0.0 << QString();
    }

    void secondCurrencyLine()
    {
        QFETCH(QString, base);
        QFETCH(double, baseValue);
        QFETCH(QString, target);
        QFETCH(double, targetValue);
        QFETCH(QString, prefix);
        Bill b = makeBill(0, 100);
        CurrencyExtra c;
        c.srcSymbol = QStringLiteral("USD");
        c.srcValue = 100;
        c.baseSymbol = base;
        c.baseValue = baseValue;
        // The target symbol is left unset when the row has none; the value is set regardless.
        if (!target.isEmpty())
            c.targetSymbol = target;
        c.targetValue = targetValue;
        b.setCurrencyExtra(c);
        const BillMoneyItems items = BillDataHelper::getDisplayMoney(b);
        // The main amount stays in the source currency, with the minus before the currency sign.
        QCOMPARE(items.moneyStr, QStringLiteral("-$100.00"));
        if (prefix.isEmpty()) {
            QVERIFY(!items.currencyMoneyStr);
        } else {
            QVERIFY(items.currencyMoneyStr);
            // Checks which amount was chosen through its prefix, and that it kept the sign of the
            // spending. The digits after that are not compared.
            QVERIFY2(items.currencyMoneyStr->startsWith(prefix + QLatin1Char('-')), qPrintable(*items.currencyMoneyStr));
        }
    }

    // The baseline for the layout tests below: no remark, caption, mark or rounded corners, so
    // each of them can be traced to the one field a test adds.
    void plainBillIsOneLine()
    {
        const BillItemRow row = BillViewHelper::buildRow(makeBill(0, 12.5));
        QCOMPARE(row.layout, BillRowLayout::OneLine);
        QCOMPARE(row.leading, BillRowLeading::TypeDot);
        QCOMPARE(row.money, QStringLiteral("-12.50"));
        QVERIFY(row.caption.isEmpty());
        QVERIFY(!row.hasSecondLine());
        QVERIFY(!row.border);
    }

    // The two inputs act independently: the remark brings the second line, descinfo brings the
    // caption, and the four combinations map to the four layouts.
    void layoutsByLineAndCaption_data()
    {
        QTest::addColumn<bool>("remark");
        QTest::addColumn<bool>("descinfo");
        QTest::addColumn<BillRowLayout>("layout");
        QTest::newRow("neither") << false << false << BillRowLayout::OneLine;
        QTest::newRow("caption only") << false << true << BillRowLayout::CaptionColumn;
        QTest::newRow("second line only") << true << false << BillRowLayout::SecondLine;
        QTest::newRow("both") << true << true << BillRowLayout::Full;
    }

    void layoutsByLineAndCaption()
    {
        QFETCH(bool, remark);
        QFETCH(bool, descinfo);
        Bill b = makeBill(0, 10);
        if (remark)
            b.remark = QStringLiteral("lunch");
        if (descinfo)
            b.descinfo = QStringLiteral("Cash");
        QTEST(BillViewHelper::buildRow(b).layout, "layout");
    }

    // The account name comes first, then the details in brackets, refund before fee and joined by
    // the comma from S. With 30 refunded and a fee of 1 the shape is: Cash (refund 30.00, fee
    // 1.00).
    void captionJoinsAccountAndDetails()
    {
        Bill b = makeBill(0, 100);
        b.descinfo = QStringLiteral("Cash");
        refund(b, 30);
        b.setFeeOrCoupon(1);
        const BillMoneySpans spans = BillViewHelper::getBillMoney(b);
        QCOMPARE(spans.caption, QStringLiteral("Cash") + S::common_money_space() + "(" + S::refund_money_prefix() + S::common_money_space()
                                    + "30.00" + S::common_comma() + S::fee() + S::common_money_space() + "1.00)");
    }

    // The stored text joins two accounts with "->". For the types that move money between accounts
    // the caption shows a real arrow with spaces around it.
    void captionShowsAnArrowBetweenTwoAccounts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::newRow("transfer") << int(Bill::kTransfer) << QStringLiteral("Cash \u2192 Bank card");
        QTest::newRow("card repayment") << int(Bill::kCreditRepay) << QStringLiteral("Cash \u2192 Bank card");
        QTest::newRow("debt borrowed") << int(Bill::kDebtBorrow) << QStringLiteral("Cash \u2192 Bank card");
        // An expense's text is one account's name, whatever it holds.
        QTest::newRow("expense") << int(Bill::kSpend) << QStringLiteral("Cash->Bank card");
    }

    void captionShowsAnArrowBetweenTwoAccounts()
    {
        QFETCH(int, type);
        Bill b = makeBill(0, 100);
        b.type = type;
        b.descinfo = QStringLiteral("Cash->Bank card");
        QTEST(BillViewHelper::getBillMoney(b).caption, "caption");
        // The arrow belongs to the caption alone; the bill passed in must keep its stored text.
        QCOMPARE(*b.descinfo, QStringLiteral("Cash->Bank card"));
    }

    // A bill waiting to be sent is marked, except during the peak period, when the mark is held
    // back.
    void notSynchronizedMark_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("peak");
        QTest::addColumn<bool>("marked");
        QTest::newRow("waiting") << int(Bill::kStatusChanged) << false << true;
        QTest::newRow("waiting in the peak period") << int(Bill::kStatusChanged) << true << false;
        QTest::newRow("synced") << int(Bill::kStatusSynced) << false << false;
    }

    void notSynchronizedMark()
    {
        QFETCH(int, status);
        QFETCH(bool, peak);
        // 12 December 2026 at 21:00 lies in the peak period; the 5 March morning set by init does
        // not.
        if (peak)
            m_clock->setNow(QDateTime(QDate(2026, 12, 12), QTime(21, 0)));
        // Has to come after the clock is moved, so that the period is determined again for the new
        // time.
        resetNetworkPeakPeriod();
        // Confirms the setup first. Otherwise a wrong period would show up below as a wrong mark.
        QCOMPARE(isNetworkPeakPeriod(), peak);
        Bill b = makeBill(0, 10);
        b.status = status;
        const BillItemRow row = BillViewHelper::buildRow(b);
        QTEST(row.notSynced, "marked");
        // This bill has no remark, so the mark by itself is what opens the second line.
        QCOMPARE(row.layout, row.notSynced ? BillRowLayout::SecondLine : BillRowLayout::OneLine);
    }

    // The icon appears when the bill's owner differs from the signed-in user.
    void memberIconForOtherMembers()
    {
        Bill mine = makeBill(0, 10);
        Bill theirs = makeBill(0, 10);
        theirs.userid = QStringLiteral("20002");
        QVERIFY(!BillViewHelper::buildRow(mine).memberIcon);
        QVERIFY(BillViewHelper::buildRow(theirs).memberIcon);

        // With nobody signed in the same comparison holds: a bill without an owner matches the
        // empty id and has no icon, while a bill of kMe now counts as someone else's.
        CoreHooks::userId = [] { return QString(); };
        Bill anonymous = makeBill(0, 10);
        anonymous.userid.clear();
        QVERIFY(!BillViewHelper::buildRow(anonymous).memberIcon);
        QVERIFY(BillViewHelper::buildRow(mine).memberIcon);
    }

    // The three flag steps reuse one bill, which works because setFlag replaces the earlier value:
    // after both flags are set, setting one of them yields the short label of that one alone.
    void flagsAndTitleStyles()
    {
        Bill b = makeBill(0, 10);
        b.setFlag(BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget);
        QCOMPARE(BillViewHelper::buildRow(b).flagLabel, S::bill_flag_both_short());
        b.setFlag(BillExtra::kFlagNotCount);
        QCOMPARE(BillViewHelper::buildRow(b).flagLabel, S::bill_flag_not_count_short());
        b.setFlag(BillExtra::kFlagNotBudget);
        QCOMPARE(BillViewHelper::buildRow(b).flagLabel, S::bill_flag_not_budget_short());

        // Reimbursing the full 10 of 10 strikes the title through. Type 20 is muted by its type
        // alone, without any extra.
        Bill reimbursed = makeBill(5, 10);
        reimburse(reimbursed, 10);
        QCOMPARE(BillViewHelper::buildRow(reimbursed).titleStyle, BillTitleStyle::StruckThrough);
        QCOMPARE(BillViewHelper::buildRow(makeBill(20, 10)).titleStyle, BillTitleStyle::Muted);
        QCOMPARE(BillViewHelper::buildRow(makeBill(0, 10)).titleStyle, BillTitleStyle::Plain);
    }

    // The options build up on one object, so each step also shows which option takes precedence:
    // fullDate over the short date of showDate, and a check callback over withPrefixDot being
    // false. Both date forms end in a space that separates them from what follows.
    void dateAndLeadingOptions()
    {
        Bill b = makeBill(0, 10);
        BillItemOptions o;
        o.showDate = true;
        QCOMPARE(BillViewHelper::buildRow(b, o).date, time2ShortDate(b.time) + QLatin1Char(' '));
        o.fullDate = true;
        QCOMPARE(BillViewHelper::buildRow(b, o).date, time2Date(b.time) + QLatin1Char(' '));
        o.withPrefixDot = false;
        QCOMPARE(BillViewHelper::buildRow(b, o).leading, BillRowLeading::Space);
        o.onCheckClicked = [](const Bill&) {};
        QCOMPARE(BillViewHelper::buildRow(b, o).leading, BillRowLeading::CheckBox);
    }

    void imagesLoadOnlyFromWebAddresses()
    {
        Bill b = makeBill(0, 10);
        // This address begins with the letters "http" but its scheme is another one, so a plain
        // prefix test would let it through. The row still reports that it has an image; it just
        // offers no address to load.
        b.images = QStringList{QStringLiteral("httpx://img.example.com/a.jpg")};
        BillItemRow row = BillViewHelper::buildRow(b);
        QVERIFY(row.hasImage);
        QVERIFY(!row.imageUrl);
        b.images = QStringList{QStringLiteral("https://img.example.com/a.jpg")};
        row = BillViewHelper::buildRow(b);
        QCOMPARE(row.imageUrl, std::optional<QString>(QStringLiteral("https://img.example.com/a.jpg")));
        // The right scheme is not enough either: an address without a host gives no thumbnail.
        QVERIFY(!BillImageItem::thumbUrl(QStringLiteral("http:no-host.png")));
    }

    // The badge needs an asset in the options as well as a book name on the bill.
    void bookBadgeOnlyWithAsset()
    {
        Bill b = makeBill(0, 10);
        b.bookName = QStringLiteral("Family");
        b.descinfo = QStringLiteral("Cash");
        BillItemOptions withAsset;
        withAsset.asset = Asset(kMe);
        QCOMPARE(BillViewHelper::buildRow(b, withAsset).bookBadge, QStringLiteral("Family"));
        QVERIFY(BillViewHelper::buildRow(b).bookBadge.isEmpty());
        // Without descinfo the row falls back to one line, which has no place for the badge, even
        // though the asset and the book name are still there.
        b.descinfo.reset();
        QVERIFY2(BillViewHelper::buildRow(b, withAsset).bookBadge.isEmpty(), "the one-line row has no badge");
        QVERIFY(BillItemPainter::height(BillViewHelper::buildRow(b, withAsset)) < 60);
    }

    // The last bill of a group is rounded by 8 at the bottom and stays square at the top, where it
    // meets the row above. A border given in the options replaces this, so the top left corner
    // becomes 4.
    void cornersOfGroupLast()
    {
        Bill b = makeBill(0, 10);
        b.isGroupLast = true;
        const BillItemRow row = BillViewHelper::buildRow(b);
        QVERIFY(row.border);
        QCOMPARE(row.border->bottomLeft, 8.0);
        QCOMPARE(row.border->topLeft, 0.0);
        BillItemOptions o;
        o.border = CornerRadii::all(4);
        QCOMPARE(BillViewHelper::buildRow(b, o).border->topLeft, 4.0);
    }

    // Ten characters is the longest caption that keeps its natural width; with eleven it shares
    // the line with the remark.
    void shortCaptionKeepsItsWidth_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("natural");
        QTest::newRow("10 characters") << QStringLiteral("ABCDEFGHIJ") << true;
        QTest::newRow("11 characters") << QStringLiteral("ABCDEFGHIJK") << false;
    }

    void shortCaptionKeepsItsWidth()
    {
        QFETCH(QString, caption);
        QFETCH(bool, natural);
        Bill b = makeBill(0, 10);
        // Long enough to want the whole line, so the widths below show how the two texts compete
        // for it.
        b.remark = QStringLiteral("a long remark that would fill the whole line by itself");
        b.descinfo = caption;
        const BillItemRow row = BillViewHelper::buildRow(b);
        QCOMPARE(row.layout, BillRowLayout::Full);
        QCOMPARE(row.captionTakesRest, !natural);
        const QRect rect(0, 0, 400, BillItemPainter::height(row));
        const BillItemGeometry g = BillItemPainter::layout(row, rect);
        if (natural) {
            // QRect::right() is the last pixel inside the rectangle, so the empty pixels between
            // two boxes are left - right - 1: a remark ending at 99 and a caption starting at 108
            // are 8 apart.
            QCOMPARE(g.caption.left() - g.remark.right() - 1, BillItemPainter::kCaptionGap);
            QVERIFY(g.caption.width() < g.remark.width());
        } else {
            // Both texts are too long here and split the line evenly; an odd number of pixels
            // leaves a difference of one.
            QVERIFY(qAbs(g.caption.width() - g.remark.width()) <= 1);
        }
        QCOMPARE(g.caption.right(), rect.right() - BillItemPainter::kPadRight);
    }

    // Goes with the test above, where a long remark and a long caption get equal halves: here the
    // remark needs less than its half, and the rest has to go to the caption.
    void aShortRemarkLeavesItsRoomToALongCaption()
    {
        Bill b = makeBill(0, 10);
        b.remark = QStringLiteral("Hotel");
        b.descinfo = QStringLiteral("Credit card (Fully Reimbursed)");
        const BillItemRow row = BillViewHelper::buildRow(b);
        QCOMPARE(row.layout, BillRowLayout::Full);
        QVERIFY(row.captionTakesRest);
        const QRect rect(0, 0, 400, BillItemPainter::height(row));
        const BillItemGeometry g = BillItemPainter::layout(row, rect);
        // The caption takes what the short remark leaves: more than half the
        // line after the remark's start, the remark still a few letters wide.
        const int line = g.caption.right() + 1 - g.remark.left();
        // The line runs from the start of the remark to the end of the caption, with 1 added
        // because right() is inclusive. On a line of 300 pixels the caption must be wider than
        // 200.
        QVERIFY2(g.caption.width() > line * 2 / 3, qPrintable(QString::number(g.caption.width())));
        QVERIFY(g.remark.width() > 20);
        QCOMPARE(g.caption.right(), rect.right() - BillItemPainter::kPadRight);
    }

    // A pack holding one record is replaced by that record for drawing and opening. bill() returns
    // the record, 11, while givenBill() still returns the pack that was passed in, 77.
    void packOfOneIsDrawnAsItsMember()
    {
        Bill record = makeBill(21, 30, 11);
        record.remark = QStringLiteral("taxi");
        const Bill pack = packOf({record});
        BillItemWidget* w = buildBillItemRow(0, pack);
        // The row is built without a parent, so the test has to own it.
        std::unique_ptr<BillItemWidget> owner(w);
        QCOMPARE(w->bill().id, qint64(11));
        QCOMPARE(w->givenBill().id, qint64(77));
        QCOMPARE(w->row().title, record.getTitle());

        QList<Bill> opened;
        BillItemActions::openPreview = [&](QWidget*, const Bill& b) { opened << b; };
        // QFAIL returns from this lambda, not from the test, but the failure is still recorded.
        BillItemActions::openPack = [&](QWidget*, const Bill&) { QFAIL("pack page for one record"); };
        // The widget is not shown, so no layout gives it a size. It must be resized by hand before
        // the click, or the point could lie outside it.
        w->resize(360, w->sizeHint().height());
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().id, qint64(11));
    }

    // From two records on the pack stands for itself: the row keeps id 77, and a click goes to
    // openPack with both records still inside, not to openPreview.
    void packOfTwoOpensThePackPage()
    {
        const Bill pack = packOf({makeBill(21, 30, 11), makeBill(21, 20, 12)});
        std::unique_ptr<BillItemWidget> w(buildBillItemRow(0, pack));
        QCOMPARE(w->bill().id, qint64(77));
        QList<Bill> packs;
        BillItemActions::openPack = [&](QWidget*, const Bill& b) { packs << b; };
        BillItemActions::openPreview = [&](QWidget*, const Bill&) { QFAIL("preview of a pack"); };
        w->resize(360, w->sizeHint().height());
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(packs.size(), 1);
        QCOMPARE(packs.first().packBills->size(), 2);
    }

    // canClick set to false must stop the click before it reaches the opener, so the counter stays
    // at zero.
    void notClickableRowDoesNothing()
    {
        BillItemOptions o;
        o.canClick = false;
        std::unique_ptr<BillItemWidget> w(buildBillItemRow(0, makeBill(0, 1), o));
        int taps = 0;
        BillItemActions::openPreview = [&](QWidget*, const Bill&) { ++taps; };
        w->resize(360, w->sizeHint().height());
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(200, 10));
        QCOMPARE(taps, 0);
    }

    // Only an explicit "no" from the callback stops the change. A missing callback and one that
    // returns no value both let it through.
    void checkBoxAsksFirst_data()
    {
        QTest::addColumn<int>("answer"); // -1 no callback, 0 no answer, 1 yes, 2 no
        QTest::addColumn<bool>("changes");
        QTest::newRow("no callback") << -1 << true;
        QTest::newRow("no answer") << 0 << true;
        QTest::newRow("yes") << 1 << true;
        QTest::newRow("veto") << 2 << false;
    }

    void checkBoxAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(bool, changes);
        int checks = 0;
        BillItemOptions o;
        o.onCheckClicked = [&](const Bill&) { ++checks; };
        if (answer >= 0) {
            // The optional result keeps "no opinion" apart from "no": 0 gives an empty optional, 1
            // gives true and 2 gives false.
            o.onPreCheckClicked = [answer](const Bill&) -> std::optional<bool> {
                if (answer == 0)
                    return std::nullopt;
                return answer == 1;
            };
        }
        int previews = 0;
        BillItemActions::openPreview = [&](QWidget*, const Bill&) { ++previews; };
        std::unique_ptr<BillItemWidget> w(buildBillItemRow(0, makeBill(0, 1), o));
        w->resize(360, w->sizeHint().height());
        // The click lands near the left edge just below the top padding, where the check box is,
        // and not in the middle of the row as in the preview tests.
        QTest::mouseClick(w.get(), Qt::LeftButton, {}, QPoint(40, BillItemPainter::kPadTop + 10));
        QCOMPARE(w->isChecked(), changes);
        // After a veto neither the state nor the callback may react; otherwise one click gives
        // exactly one call.
        QCOMPARE(checks, changes ? 1 : 0);
        // A click on the check box must not open the bill as well, whether or not it was vetoed.
        QCOMPARE(previews, 0);
    }

    // -1 stands for no type and must still give a dot, in a colour that differs from the one for
    // spending.
    void typeDotColours()
    {
        BillItemTypeDot spend(0);
        BillItemTypeDot none(-1);
        QCOMPARE(spend.width(), 37);
        QVERIFY(spend.color() != none.color());
    }

    // The same texts are laid out at three widths. Only the widest has room for the title at full
    // size; at 300 and 240 the title is cut so that the total can stay readable.
    void groupHeaderKeepsTheTotalWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("titleCut");
        QTest::newRow("room for both") << 720 << false;
        QTest::newRow("phone") << 300 << true;
        QTest::newRow("narrower than any phone") << 240 << true;
    }

    void groupHeaderKeepsTheTotalWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, titleCut);
        BillGroupHeader header;
        header.title = QStringLiteral("03.04 Tuesday");
        header.total = QStringLiteral("Out: 1,234,567.89 In: 9,876,543.21");
        const QRect rect(0, 0, width, BillGroupHeaderPainter::height(header));
        const QRect title = BillGroupHeaderPainter::titleRect(header, rect);
        const QRect total = BillGroupHeaderPainter::totalRect(header, rect);
        QVERIFY(total.left() > title.right());
        // The total's font is shrunk to fit, never below its floor, before the title gives way.
        const QFont full = FontConfigs::font(14);
        // Asks for the font the total gets in the width assigned to it and measures the text in
        // that font. The half pixel allows for fractional text widths compared with a whole-number
        // box.
        const QFont shown = AmountFit::fitted(full, *header.total, total.width());
        QVERIFY(QFontMetricsF(shown).horizontalAdvance(*header.total) <= total.width() + 0.5);
        // The title counts as cut when its box is narrower than the text at full size. Expecting
        // false at 720 also guards against cutting it without need.
        QCOMPARE(title.width() < QFontMetrics(full).horizontalAdvance(header.title), titleCut);
    }

    void descendersAreDrawnWhole()
    {
        // The row's line boxes are lower than the font's line: a "g" or "p"
        // reaches below its box and must still be drawn, not cut at it.
        Bill b = makeBill(0, 10);
        b.remark = QStringLiteral("gggg");
        BillItemRow row = BillViewHelper::buildRow(b);
        // Set after buildRow, which fills in the title of the bill's type; that name may have no
        // letters reaching below the line.
        row.title = QStringLiteral("gggg");
        const QRect rect(0, 0, 400, BillItemPainter::height(row));
        const BillItemGeometry g = BillItemPainter::layout(row, rect);
        QImage image(rect.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter p(&image);
            BillItemPainter::paint(p, rect, row);
        }
        // Looks at up to 6 pixel rows directly under the box, over the first 40 columns. For a box
        // ending at y = 30 these are rows 31 to 36, cut short at the row's own edge so that no
        // pixel outside the image is read. A grey value under 160 counts as ink, which leaves out
        // the faint edges of smoothed letters.
        const auto inkBelow = [&](const QRect& box) {
            for (int y = box.bottom() + 1; y <= std::min(box.bottom() + 6, rect.bottom()); ++y) {
                for (int x = box.left(); x < box.left() + 40; ++x) {
                    if (qGray(image.pixel(x, y)) < 160)
                        return true;
                }
            }
            return false;
        };
        // The premise of the test: if the font's line fitted into the box, nothing would reach
        // below it and the next check would have no meaning.
        QVERIFY(QFontMetrics(FontConfigs::font(15)).height() > g.title.height());
        QVERIFY(inkBelow(g.title));

        // The group header has its own painter, so the same property is checked there separately.
        BillGroupHeader header;
        header.title = QStringLiteral("gggg");
        header.total = QStringLiteral("Exp: 1.00");
        const QRect headerRect(0, 0, 400, BillGroupHeaderPainter::height(header));
        QImage headerImage(headerRect.size(), QImage::Format_ARGB32);
        headerImage.fill(Qt::white);
        {
            QPainter p(&headerImage);
            BillGroupHeaderPainter::paint(p, headerRect, header);
        }
        const QRect title = BillGroupHeaderPainter::titleRect(header, headerRect);
        bool ink = false;
        // Both loops stop at the first dark pixel. Without the "!ink" conditions a later white
        // pixel would set the result back to false.
        for (int y = title.bottom() + 1; y <= std::min(title.bottom() + 6, headerRect.bottom()) && !ink; ++y) {
            for (int x = title.left(); x < title.left() + 40 && !ink; ++x)
                ink = qGray(headerImage.pixel(x, y)) < 160;
        }
        QVERIFY(ink);
    }

    void groupHeaders()
    {
        std::unique_ptr<BillGroupHeaderWidget> withHint(
            buildCommonGroup(QStringLiteral("March"), QStringLiteral("100.00"), {.hint = QStringLiteral("why")}));
        // A hint takes the place of the total: even with "100.00" given, the total is not shown
        // and its rectangle is empty.
        QVERIFY(!withHint->header().showsTotal());
        withHint->resize(360, withHint->sizeHint().height());
        QVERIFY(BillGroupHeaderPainter::totalRect(withHint->header(), withHint->rect()).isEmpty());

        int clicks = 0;
        std::unique_ptr<BillGroupHeaderWidget> plain(
            buildCommonGroup(QStringLiteral("March"), std::nullopt, {.onClick = [&] { ++clicks; }}));
        // showsTotal() follows the absence of a hint and not the presence of an amount; it is true
        // here although no total was given.
        QVERIFY(plain->header().showsTotal());
        plain->resize(360, plain->sizeHint().height());
        QTest::mouseClick(plain.get(), Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(clicks, 1);
        QCOMPARE(plain->sizeHint().height(), 12 + 16 + 20);

        BillGroupDebt debt;
        std::unique_ptr<BillGroupHeaderWidget> debtHeader(buildBillGroup(debt));
        // An optional that holds an empty string is not equal to an empty optional, so this also
        // checks that the debt group sets a total.
        QCOMPARE(debtHeader->header().total, std::optional<QString>(QString()));
        QCOMPARE(debtHeader->header().title, debt.getTitle());
    }

    // The index counts from 0 and the number shown from 1, so index 4 reads "5". The last argument
    // alters the colour of the circle.
    void installmentRows()
    {
        Bill b = makeBill(0, 250);
        b.remark = QStringLiteral("phone");
        b.descinfo = QStringLiteral("Credit card");
        std::unique_ptr<InstallmentPlanBillItemRow> first(buildInstallmentPlanBillItemRow(b, 0, true));
        std::unique_ptr<InstallmentPlanBillItemRow> later(buildInstallmentPlanBillItemRow(b, 4, false));
        QCOMPARE(first->numberText(), QStringLiteral("1"));
        QCOMPARE(later->numberText(), QStringLiteral("5"));
        QVERIFY(first->circleColor() != later->circleColor());
        QCOMPARE(first->moneyLabel()->text(), QStringLiteral("-250.00"));
        QCOMPARE(first->dateLabel()->text(), time2Date(b.time));
        QCOMPARE(first->detailLabel()->text(), QStringLiteral("phone"));
        // The label's text uses non-breaking spaces to control where it may wrap. They are turned
        // back into plain ones in a copy before comparing.
        QCOMPARE(first->descLabel()->text().replace(QChar::Nbsp, QLatin1Char(' ')), QStringLiteral("Credit card"));
        // Without descinfo no label is created, so callers of descLabel() have to expect null.
        b.descinfo.reset();
        std::unique_ptr<InstallmentPlanBillItemRow> bare(buildInstallmentPlanBillItemRow(b, 0, false));
        QVERIFY(!bare->descLabel());
    }

    // The two parts add up to the bill: 82.30 + 4.00 = 86.30. The long remark is there to press on
    // them in a row 400 wide.
    void installmentRowKeepsThePeriodsSplitWholeOnAPhone()
    {
        Bill b = makeBill(0, 86.3);
        b.remark = QStringLiteral("iPhone 16 Pro Max 256 GB");
        b.descinfo = QStringLiteral("Principal 82.30 + Interest 4.00");
        std::unique_ptr<InstallmentPlanBillItemRow> row(buildInstallmentPlanBillItemRow(b, 0, true));
        row->resize(400, row->sizeHint().height());
        row->show();
        // The labels get their final places once the window is laid out, so the geometry below is
        // meaningful only after this wait.
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
        QLabel* desc = row->descLabel();
        // The split of the period and its date are shown whole (the split on
        // two lines where one is too narrow, broken after its "+"); the
        // remark gives way.
        const QStringList words = desc->text().split(QLatin1Char(' '));
        // Splitting at plain spaces gives the pieces that can stand on separate lines. Two pieces
        // mean there is a single allowed break, after the "+"; each amount is tied to its name by
        // non-breaking spaces.
        QCOMPARE(words.size(), 2);
        QVERIFY(words.first().endsWith(QLatin1Char('+')));
        for (const QString& word : words) {
            const int need = desc->fontMetrics().horizontalAdvance(word);
            QVERIFY2(desc->contentsRect().width() >= need,
                     qPrintable(QStringLiteral("%1 < %2").arg(desc->contentsRect().width()).arg(need)));
        }
        // The height must suit the wrapped text, or the second line would be cut off even though
        // each piece fits in width.
        QVERIFY(desc->height() >= desc->heightForWidth(desc->width()));
        QLabel* date = row->dateLabel();
        QVERIFY2(date->width() >= date->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(date->width()).arg(date->sizeHint().width())));
        QVERIFY(row->detailLabel()->geometry().right() < desc->geometry().left());
        QVERIFY(row->titleLabel()->geometry().right() < row->moneyLabel()->geometry().left());
    }

    void importRowCutsTheRemarkBeforeTheAmount()
    {
        ImportBill b;
        // Assigns the Bill part alone; the members that ImportBill adds keep their initial values.
        static_cast<Bill&>(b) = makeBill(1, 12500);
        b.catename = QStringLiteral("Salary");
        b.remark = QStringLiteral("Lunch with the team and the new colleagues");
        std::unique_ptr<ImportBillItemRow> row(buildImportBillItemRow(b));
        row->resize(376, row->sizeHint().height());
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
        // The cast gives access to shownText(), the text after shortening; text() would not show
        // whether the remark was cut.
        auto* detail = qobject_cast<ElidedLabel*>(row->detailLabel());
        QVERIFY(detail);
        // The remark ends with "…" clear of the amount, never under it.
        QVERIFY(detail->shownText().endsWith(QChar(0x2026)));
        const QRect money = row->moneyLabel()->geometry();
        // contentsRect() is in the label's own coordinates, so its right end is mapped to the row
        // before it is compared with the amount.
        QVERIFY2(detail->mapTo(row.get(), detail->contentsRect().topRight()).x() < money.left(),
                 qPrintable(QStringLiteral("%1 vs %2").arg(detail->geometry().right()).arg(money.left())));
        // The amount must get at least the width it asks for: the remark is the one that shrinks.
        QVERIFY(row->moneyLabel()->width() >= row->moneyLabel()->sizeHint().width());
    }

    // An import row shows the amount of a spending without a minus, "42.00", unlike the bill rows
    // above, and takes its title from catename when there is one.
    void importRows()
    {
        ImportBill b;
        static_cast<Bill&>(b) = makeBill(0, 42);
        b.catename = QStringLiteral("Snacks");
        b.setFlag(BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget);
        std::unique_ptr<ImportBillItemRow> row(buildImportBillItemRow(b));
        QCOMPARE(row->titleLabel()->text(), QStringLiteral("Snacks"));
        QCOMPARE(row->moneyLabel()->text(), QStringLiteral("42.00"));
        QCOMPARE(row->flagLabel()->text(), S::bill_flag_both_short());
        QCOMPARE(row->verticalPadding(), 12);
        QVERIFY(!row->descLabel());

        // Continues with the same bill: with catename gone the title falls back to getTitle(), and
        // the remark follows the date on the detail line, separated by a space. The padding is now
        // 8 and not 12.
        b.catename.reset();
        b.remark = QStringLiteral("till 3");
        std::unique_ptr<ImportBillItemRow> plain(buildImportBillItemRow(b));
        QCOMPARE(plain->titleLabel()->text(), b.getTitle());
        QCOMPARE(plain->verticalPadding(), 8);
        QCOMPARE(plain->detailLabel()->text(), time2Date(b.time) + QStringLiteral(" till 3"));
    }

    void listDelegateDrawsFromTheModel()
    {
        QList<BillListRow> rows;
        auto group = std::make_shared<BillGroupDebt>();
        // An entry holds either a group or a bill, with the other pointer null; the model tells
        // the two kinds apart for isGroup and billRow.
        rows << BillListRow{group, nullptr};
        Bill a = makeBill(0, 10, 1);
        a.remark = QStringLiteral("coffee");
        rows << BillListRow{nullptr, std::make_shared<Bill>(a)};
        rows << BillListRow{nullptr, std::make_shared<Bill>(packOf({makeBill(21, 5, 3), makeBill(21, 6, 4)}))};

        QListView view;
        BillListModel model;
        model.setRows(rows);
        view.setModel(&model);
        // A view does not take ownership of its delegate, so the view is passed as the parent to
        // have it deleted.
        view.setItemDelegate(new BillListDelegate(&model, &view));
        // Headers, bills with a remark and one-line bills differ in height, so the view must ask
        // for the size of each one.
        view.setUniformItemSizes(false);
        view.resize(400, 400);
        view.show();
        // visualRect() gives usable positions only after the view has been laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QVERIFY(model.isGroup(0));
        QVERIFY(!model.billRow(0));
        QCOMPARE(model.billRow(1)->layout, BillRowLayout::SecondLine);
        // The height the view gives the entry must equal what the painter needs, or the row would
        // be cut or leave a gap.
        QCOMPARE(view.visualRect(model.index(1)).height(), BillItemPainter::height(*model.billRow(1)));

        QList<qint64> previews;
        QList<qint64> packs;
        BillItemActions::openPreview = [&](QWidget*, const Bill& b) { previews << b.id; };
        BillItemActions::openPack = [&](QWidget*, const Bill& b) { packs << b.id; };
        // Item rectangles are in viewport coordinates, so the clicks go to the viewport and not to
        // the view itself.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(1)).center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(2)).center());
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(model.index(0)).center());
        // Three clicks lead to two openings: the bill goes to the preview, the pack of two to the
        // pack page under its own id, and the group header to neither.
        QCOMPARE(previews, QList<qint64>{1});
        QCOMPARE(packs, QList<qint64>{77});
    }

private:
    // Created by init and destroyed by cleanup for each run, so time moved by one test does not
    // carry over. Tests use it to set another time.
    std::unique_ptr<test::FakeClock> m_clock;
};

// The class with Q_OBJECT lives in a .cpp file, so the moc output is included after it; without
// that its meta-object, through which QTest finds the slots, would be undefined.
ZV_TEST_MAIN(TestBillRows)
#include "tst_bill_rows.moc"
