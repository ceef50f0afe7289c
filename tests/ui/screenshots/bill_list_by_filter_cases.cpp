/*
 * Registers two cases for bill lists: a sheet with the bills that carry a flag, and a page with
 * the bills of one import pack. Both store their bills before the list is created. The sheet case
 * does this in its fill step, over the plain backdrop, and the pack case in its build step. Ids
 * from 52100 and from 52200 keep the two sets apart, and the days used run from 1 to 4, which
 * exist in every month.
 */
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "model/filter/book_filter.h"
#include "model/filter/date_filter.h"
#include "screenshots/screenshot_bills.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/bill/list/bill_list_by_bill_flag.h"
#include "ui/bill/list/bill_list_by_import_pack.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/show_sheet.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// Joins the stored bills to the page, which is given nothing but this number.
constexpr qint64 kImportPack = 52001;

/// A bill of the signed-out default book, at noon of a day of the current month.
Bill sample(qint64 id, int type, double money, int day, const QString& remark = QString())
{
    return sampleBill(id, type, money, 0, day, remark);
}

void saveFlaggedBills()
{
    QList<Bill> bills;
    const QStringList remarks{QStringLiteral("Gift for a friend"), QStringLiteral("Moving house"),
                              QStringLiteral("Deposit"), QStringLiteral("Medical check")};
    for (int i = 0; i < 4; ++i) {
        // Gives the amounts 120.5, 160.5, 200.5 and 240.5 on days 1 to 4; the third bill is
        // income, the others are spending.
        Bill b = sample(52100 + i, i == 2 ? Bill::kIncome : Bill::kSpend, 120.5 + 40 * i, 1 + i, remarks[i]);
        // Flags are bits and can be combined. The first bill carries two of them, but all four
        // have kFlagNotBudget, the one this sheet is opened for.
        b.setFlag(i == 0 ? BillExtra::kFlagNotCount | BillExtra::kFlagNotBudget : BillExtra::kFlagNotBudget);
        bills << b;
    }
    BillDao().saveAll(bills);
}

void openFlagSheet(QWidget* window, const ScreenshotContext&)
{
    saveFlaggedBills();
    // The sheet takes a function that makes its content, so the page is created inside openSheet.
    // The bills are already stored by then.
    QVERIFY(openSheet(hostTop(window), [](QWidget*) {
        BookFilter books(Book(Book::kDefaultBookId, QString()));
        BillListByBillFlag::Named named;
        named.initTab = 1;
        return BasePage::create<BillListByBillFlag>(S::bill_flag_not_budget(), DateFilter::newMonthFilter(),
                                                    books, nullptr, 441.0, 120.5, named);
    }));
    // The first load runs once the sheet is drawn; the picture waits for its rows.
    QTRY_VERIFY(window->findChild<BillListByBillFlag*>() &&
                window->findChild<BillListByBillFlag*>()->list()->builtCount() > 0);
}

std::unique_ptr<QWidget> buildImportPage(const ScreenshotContext&)
{
    QList<Bill> bills;
    const QStringList remarks{QStringLiteral("Coffee"), QStringLiteral("Supermarket"),
                              QStringLiteral("Taxi"),   QStringLiteral("Cinema"),
                              QStringLiteral("Salary"), QStringLiteral("To savings")};
    const int types[] = {Bill::kSpend, Bill::kSpend,  Bill::kSpend,
                         Bill::kSpend, Bill::kIncome, Bill::kTransfer};
    // The whole-number division puts two bills on each day: i = 0 and 1 fall on day 1, 2 and 3 on
    // day 2, 4 and 5 on day 3. Amounts rise by 31 from 18.5 to 173.5.
    for (int i = 0; i < 6; ++i) {
        Bill b = sample(52200 + i, types[i], 18.5 + 31 * i, 1 + i / 2, remarks[i]);
        b.packId = kImportPack;
        b.platform = 5;
        if (i == 1)
            b.images = QStringList{QStringLiteral("receipt_a"), QStringLiteral("receipt_b")};
        if (i == 5)
            b.setFeeOrCoupon(2);
        bills << b;
    }
    // Joins the pack through its packId like the others, with an id beyond the loop's 52200 to
    // 52205.
    Bill refund = sample(52210, Bill::kRefund, 9.9, 3, QStringLiteral("Returned"));
    refund.packId = kImportPack;
    bills << refund;
    BillDao().saveAll(bills);
    return hostPage(BasePage::create<BillListByImportPack>(kImportPack));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("bill_flag_sheet"), hostBackdrop, openFlagSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("import_pack_page"), buildImportPage, {}});
