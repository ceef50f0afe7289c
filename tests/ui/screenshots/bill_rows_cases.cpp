/*
 * Registers three cases for bill rows. The first builds a widget for each row in a scroll area,
 * and the second draws the same six bills through a model and a delegate in a list view, so a
 * change to sampleBills shows in both pictures. Neither of them touches the database. The third
 * stores a set of reimbursement records and hosts the detail page of the pack they belong to.
 */
#include "core/format_money.h"
#include "db/bill_dao.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/billlist/bill_group_debt.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/bill/baoxiao_pack_detail_page.h"
#include "ui/bill/bill_item.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/bill_list_delegate.h"
#include "ui/bill/bill_list_model.h"
#include "ui/bill/bill_list_view_style.h"
#include "ui/bill/bill_group_header_widget.h"
#include "ui/kit/base_page.h"

#include <QListView>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::test;

namespace {

// Builds a synced bill whose time lies one hour further back for each id: bill 1 is an hour before
// the fixed time and bill 6 is six hours before it. Bills added by rising id therefore run from
// newest to oldest. An empty remark is not assigned, so the field keeps its default.
Bill sample(qint64 id, int type, double money, const QString& remark = QString())
{
    Bill b;
    b.id = id;
    b.type = type;
    b.money = money;
    b.status = Bill::kStatusSynced;
    b.time = 1'700'000'000 - id * 3600;
    if (!remark.isEmpty())
        b.remark = remark;
    return b;
}

// Each bill shows another mix of fields, from a bare amount to a row with nearly everything set.
QList<Bill> sampleBills()
{
    QList<Bill> bills;
    bills << sample(1, Bill::kSpend, 23.5);
    Bill caption = sample(2, Bill::kSpend, 100);
    caption.descinfo = QStringLiteral("Cash");
    caption.extra = BillExtra();
    // 30 of the 100 has been refunded, which leaves 70.
    caption.extra->rfds = BillIdAmounts{{900, 30}};
    bills << caption;
    Bill second = sample(3, Bill::kIncome, 8800, QStringLiteral("December salary"));
    second.setFlag(BillExtra::kFlagNotCount);
    // The only bill here with a user id, as if another member had entered it.
    second.userid = QStringLiteral("20002");
    bills << second;
    Bill full = sample(4, Bill::kTransfer, 1280.5, QStringLiteral("Rent for the flat near the station"));
    full.setFeeOrCoupon(2.5);
    full.descinfo = QStringLiteral("Bank card->Wallet");
    full.status = Bill::kStatusChanged;
    full.bookName = QStringLiteral("Family");
    bills << full;
    Bill reimbursed = sample(5, Bill::kBaoxiao, 300, QStringLiteral("Hotel"));
    reimbursed.extra = BillExtra();
    // The amount in bxs equals the bill's 300, so it is reimbursed in full.
    reimbursed.extra->bxs = BillIdAmounts{{901, 300}};
    reimbursed.descinfo = QStringLiteral("Credit card");
    bills << reimbursed;
    // A pack has no amount of its own here; its two records of 120 and 80 add up to 200. It is the
    // last of the six, hence isGroupLast.
    Bill pack = sample(6, Bill::kPack, 0);
    pack.packId = 8;
    pack.addPackBill(sample(7, Bill::kBaoxiaoRecord, 120));
    pack.addPackBill(sample(8, Bill::kBaoxiaoRecord, 80));
    pack.isGroupLast = true;
    bills << pack;
    return bills;
}

std::unique_ptr<QWidget> buildRows(const ScreenshotContext&)
{
    auto* page = new QScrollArea;
    page->setWidgetResizable(true);
    page->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(page);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(12, 0, 12, 12);
    column->setSpacing(0);
    column->addWidget(buildCommonGroup(QStringLiteral("12-05 Tue"), formatMoney(-1426.5)));
    const QList<Bill> bills = sampleBills();
    BillItemOptions options;
    options.asset = Asset(QString());
    options.showDate = true;
    for (qsizetype i = 0; i < bills.size(); ++i) {
        // Works on a copy, so the divider setting stays with one row. The first row follows the
        // group header and gets no divider.
        BillItemOptions o = options;
        o.withDivider = i > 0;
        column->addWidget(buildBillItemRow(int(i), bills[i], o));
    }
    column->addWidget(buildCommonGroup(QStringLiteral("Pending"), formatMoney(100),
                                       {.hint = QStringLiteral("Bills waiting to be checked")}));
    // Starts from fresh options, so this row has neither the asset nor the date setting of the
    // rows above.
    BillItemOptions check;
    check.onCheckClicked = [](const Bill&) {};
    check.isChecked = true;
    Bill last = sample(9, Bill::kSpend, 66, QStringLiteral("Groceries"));
    last.isGroupLast = true;
    column->addWidget(buildBillItemRow(0, last, check));
    column->addStretch(1);
    page->setWidget(content);
    return hostPage(page);
}

std::unique_ptr<QWidget> buildList(const ScreenshotContext&)
{
    // The model and the delegate take the view as parent and are deleted with it, so only the view
    // has to be passed on.
    auto* view = new QListView;
    applyBillListViewStyle(view);
    auto* model = new BillListModel(view);
    QList<BillListRow> rows;
    // A row holds either a group or a bill, and the other pointer stays null. One group and six
    // bills make seven rows.
    rows << BillListRow{std::make_shared<BillGroupDebt>(), nullptr};
    for (const Bill& b : sampleBills())
        rows << BillListRow{nullptr, std::make_shared<Bill>(b)};
    model->setRows(rows);
    view->setModel(model);
    view->setItemDelegate(new BillListDelegate(model, view));
    return hostPage(view);
}

std::unique_ptr<QWidget> buildPackPage(const ScreenshotContext&)
{
    QList<Bill> records;
    for (int i = 0; i < 6; ++i) {
        Bill r = sample(7000 + i, Bill::kBaoxiaoRecord, 45 + i * 10, QStringLiteral("Travel claim %1").arg(i + 1));
        // Has to match the packId of the pack below, which ties the records to it. The six amounts
        // run from 45 to 95 and add up to 420.
        r.packId = 9001;
        r.assetid = 31;
        r.descinfo = QStringLiteral("Wallet");
        records << r;
    }
    BillDao().saveAll(records);
    // The pack bill is not stored; it is passed to the page as it is, after its records have been
    // saved.
    Bill pack = sample(6999, Bill::kPack, 0);
    pack.packId = 9001;
    pack.assetid = 31;
    return hostPage(BasePage::create<BaoxiaoPackDetailPage>(pack));
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("bill_rows"), buildRows, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("bill_rows_list"), buildList, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("baoxiao_pack_detail"), buildPackPage, {}});
