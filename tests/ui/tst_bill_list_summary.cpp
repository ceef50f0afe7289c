/*
 * Checks the page for one import batch, the summary card in its first row, and a few small widgets
 * on their own. The page tests save bills to a temporary database, open the page and wait until
 * the card exists; they then compare counts, titles, row order and the reaction to bus events. The
 * card tests need no database: they fill a day list with refresh() and hand it to the card or to
 * its static text function. One test switches the language, so English is loaded again after every
 * test.
 */
#include "core/core_hooks.h"
#include "core/format_money.h"
#include "core/responsive_ext.h"
#include "core/event_bus.h"
#include "db/bill_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/billlist/range_bill_list_day.h"
#include "support/bill_builder.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/bill_group_header_widget.h"
#include "ui/bill/bill_item_widget.h"
#include "ui/bill/list/bill_list_by_import_pack.h"
#include "ui/bill/list/bill_list_by_import_pack_state.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/bill/list/bill_list_stat_summary_widget.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/search/search_filter_button.h"
#include "ui/statistics/stat_top_items_cell_widget.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

// The user hook returns this id and packBill() writes it into the bills. A bill of another user
// stays off the page even when its batch matches.
const QString kMe = QStringLiteral("10086");
// The page is opened with this batch id, and packBill() puts it on the bills. A bill moved to
// batch 10 must not be listed.
constexpr qint64 kPack = 9;

// Builds a bill the page will list: right user, right batch and not deleted. Tests that want a
// stray bill change one of these fields on the result.
Bill packBill(qint64 id, int type, double money, qint64 time, int images = 0)
{
    Bill b = makeBill(id, type, money, time);
    b.userid = kMe;
    b.bookId = 7;
    b.status = Bill::kStatusSynced;
    b.packId = kPack;
    b.platform = 5;
    // The names only need to be distinct, as it is their number that gets counted: id 1 with two
    // images yields img_1_0 and img_1_1. With zero images the field keeps what makeBill() gave it.
    if (images > 0) {
        QStringList names;
        for (int i = 0; i < images; ++i)
            names << QStringLiteral("img_%1_%2").arg(id).arg(i);
        b.images = names;
    }
    return b;
}

/// Four spendings (four images in all) and two refund bills, on three days.
QList<Bill> fourSpendTwoRefunds()
{
    // The expected texts are worked out from these numbers: spendings 10 + 20 + 30 + 40 = 100,
    // refunds 5 + 6 = 11, images 2 + 1 + 1 = 4. The order matters too, because
    // titleCountsAboveFive takes the first few entries.
    return {packBill(1, Bill::kSpend, 10, localTime(2025, 3, 1), 2),
            packBill(2, Bill::kSpend, 20, localTime(2025, 3, 1)),
            packBill(3, Bill::kSpend, 30, localTime(2025, 3, 2), 1),
            packBill(4, Bill::kSpend, 40, localTime(2025, 3, 3), 1),
            packBill(5, Bill::kRefund, 5, localTime(2025, 3, 3)),
            packBill(6, Bill::kRefund, 6, localTime(2025, 3, 3))};
}

QMap<QString, StatTopItemsCellWidget*> cellsByKey(const BillListStatSummaryWidget& card)
{
    QMap<QString, StatTopItemsCellWidget*> out;
    // The object names start with "cell_", and mid(5) cuts those five characters off, so
    // "cell_transfer" is found under "transfer".
    for (StatTopItemsCellWidget* cell : card.cellWidgets())
        out.insert(cell->objectName().mid(5), cell);
    return out;
}

// Keeps the order of the cells, which the map from cellsByKey() would lose by sorting its keys.
// Comparisons made with this list therefore check the layout order too.
QStringList keys(const QList<BillListStatSummaryWidget::Cell>& cells)
{
    QStringList out;
    for (const auto& c : cells)
        out << c.key;
    return out;
}

} // namespace

// Bills travel inside a QVariant here, as event payloads and in the "bills" test column. The macro
// has to stand at global scope.
Q_DECLARE_METATYPE(zv::Bill)

class TestBillListSummary : public QObject
{
    Q_OBJECT

private:
    // Returns the page even if no card turned up within a second; the warning then explains the
    // failure that follows in the test. An empty batch does not time out, since its card exists
    // but is not shown.
    static std::unique_ptr<BillListByImportPack> openPage(int width = 400)
    {
        std::unique_ptr<BillListByImportPack> page(BasePage::create<BillListByImportPack>(kPack));
        page->resize(width, 860);
        page->show();
        if (!QTest::qWaitFor([&] { return page->summary() != nullptr; }, 1000))
            qWarning("the import page built no summary row");
        return page;
    }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    // Gives the test an empty database and a signed-in user before any page is opened, as both
    // decide what the page can load.
    void init()
    {
        m_db = std::make_unique<TempDatabase>();
        CoreHooks::userId = [] { return kMe; };
    }
    void cleanup()
    {
        // The loaded language is global state. Without this, the "zh" row would leave Chinese
        // texts to the tests after it, which compare with English ones.
        S::load(AppLocale(QStringLiteral("en")));
        EventBus::eventBus().clear();
        CoreHooks::userId = [] { return QString(); };
        m_db.reset();
    }

    // The same six bills are expected in two languages. The trailing space in the count text
    // belongs to the expected string, and the image count has a unit in Chinese but is a bare
    // number in English.
    void importPageCountsTypesAndImages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("spend");
        QTest::addColumn<QString>("refund");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("images");
        QTest::newRow("en") << "en"
                            << "Expense (4)"
                            << "Refund (2)"
                            << "6 bills "
                            << "4";
        QTest::newRow("zh") << "zh"
                            << "支出(4)"
                            << "退款(2)"
                            << "共6笔 "
                            << "4张";
    }

    void importPageCountsTypesAndImages()
    {
        QFETCH(QString, lang);
        // Loaded before the page opens, so that the card and the title are built with the texts of
        // this language.
        S::load(AppLocale(lang));
        QVERIFY(BillDao().saveAll(fourSpendTwoRefunds()).ok());
        auto page = openPage();
        BillListStatSummaryWidget* card = page->summary();
        QVERIFY(card);
        QVERIFY(card->isShown());
        QTEST(card->countLabel()->text(), "count");
        const auto cells = cellsByKey(*card);
        QVERIFY(cells.contains(QStringLiteral("spend")));
        QTEST(cells[QStringLiteral("spend")]->title(), "spend");
        QTEST(cells[QStringLiteral("refund")]->title(), "refund");
        // The image cell puts a count where the other cells show an amount, so the number is read
        // through money().
        QTEST(cells[QStringLiteral("image")]->money(), "images");
        QCOMPARE(cells[QStringLiteral("image")]->title(), S::image());
        // Refunds get a cell of their own and are not taken off the spending: it reads 100.00, not
        // 89.00.
        QCOMPARE(cells[QStringLiteral("spend")]->money(), QStringLiteral("100.00"));
        QCOMPARE(cells[QStringLiteral("refund")]->money(), QStringLiteral("11.00"));
        // The balance carries no count.
        QCOMPARE(cells[QStringLiteral("balance")]->title(), S::balance());
        // Six bills are above the limit of five that titleCountsAboveFive checks, so the title
        // carries the count here.
        QCOMPARE(page->appBar()->titleLabel()->text(), S::import_pack_detail() + S::common_money_space() + QStringLiteral("(6)"));
    }

    // Five bills still give the plain title and six give "(6)". The pair pins the limit on both
    // sides.
    void titleCountsAboveFive_data()
    {
        QTest::addColumn<int>("bills");
        QTest::addColumn<QString>("title");
        QTest::newRow("five") << 5 << "Import Bill List";
        QTest::newRow("six") << 6 << "Import Bill List (6)";
        QTest::newRow("one") << 1 << "Import Bill List";
    }

    void titleCountsAboveFive()
    {
        QFETCH(int, bills);
        // Takes the first entries of the fixed list, so five bills are the four spendings and one
        // refund.
        QVERIFY(BillDao().saveAll(fourSpendTwoRefunds().mid(0, bills)).ok());
        auto page = openPage();
        QTEST(page->appBar()->titleLabel()->text(), "title");
        // The state computes the title and the app bar displays it. Both are checked, so a bar
        // that was not refreshed would be noticed.
        QTEST(page->state()->title(), "title");
    }

    void rowsAreDayGroupsWithYearsThenBills()
    {
        QVERIFY(BillDao().saveAll(fourSpendTwoRefunds()).ok());
        // Three bills on a day the batch already has, each wrong in one way: another batch,
        // another user, or deleted. Any of them slipping in would raise the count above six.
        Bill otherPack = packBill(7, Bill::kSpend, 1, localTime(2025, 3, 3));
        otherPack.packId = 10;
        Bill otherUser = packBill(8, Bill::kSpend, 1, localTime(2025, 3, 3));
        otherUser.userid = QStringLiteral("20002");
        Bill deleted = packBill(9, Bill::kSpend, 1, localTime(2025, 3, 3));
        deleted.status = Bill::kStatusDeleted;
        QVERIFY(BillDao().saveAll({otherPack, otherUser, deleted}).ok());
        auto page = openPage();
        const RangeBillListDay* list = page->state()->list();
        QVERIFY(list);
        QCOMPARE(list->bills.size(), 6);
        QVERIFY(list->showYear);
        // Three days: three headers and six bills after the card.
        QCOMPARE(page->list()->rowCount(), 1 + 3 + 6);
        // Row 0 is the card, so row 1 is the header of the newest day, 3 March, and row 2 is the
        // first bill below it.
        QWidget* first = page->list()->rowWidget(1);
        QVERIFY(first);
        auto* header = first->findChild<BillGroupHeaderWidget*>();
        QVERIFY(header);
        QVERIFY(header->header().title.contains(QStringLiteral("2025")));
        auto* row = page->list()->rowWidget(2)->findChild<BillItemWidget*>();
        QVERIFY(row);
        // Bills 4, 5 and 6 have the same time. In newest-first order the highest id among them is
        // expected to lead.
        QCOMPARE(row->bill().id, qint64(6));
        // The bill's own index is 1, although its widget sits on row 2 of the list, below the
        // card.
        QCOMPARE(row->index(), 1);
    }

    void sortIconFlipsTheOrder()
    {
        QVERIFY(BillDao().saveAll(fourSpendTwoRefunds()).ok());
        auto page = openPage();
        QVERIFY(page->state()->newestFirst());
        QCOMPARE(page->summary()->sortButton()->direction(), SortIconButton::Direction::Down);
        QCOMPARE(page->state()->list()->bills.first()->id, qint64(6));
        // The new order must be in the state as soon as the click returns: bill 1, from the oldest
        // day, is then first.
        QTest::mouseClick(page->summary()->sortButton(), Qt::LeftButton);
        QVERIFY(!page->state()->newestFirst());
        QCOMPARE(page->state()->list()->bills.first()->id, qint64(1));
        // The card is fetched again, and waited for, instead of keeping the earlier pointer,
        // because its row may be rebuilt after the sort.
        QVERIFY(QTest::qWaitFor([&] { return page->summary() != nullptr; }, 1000));
        QCOMPARE(page->summary()->sortButton()->direction(), SortIconButton::Direction::Up);
    }

    void editAndDeleteReadTheBatchAgain()
    {
        QVERIFY(BillDao().saveAll(fourSpendTwoRefunds()).ok());
        auto page = openPage();
        // Both events lead to a new read of the batch. The steps below therefore change the table
        // first and send the event afterwards.
        QCOMPARE(page->subscribedEvents(),
                 (QStringList{QStringLiteral("bill.edit"), QStringLiteral("bill.delete")}));
        // Has the id of a saved bill, so saving it marks that bill as deleted instead of adding a
        // seventh.
        Bill gone = packBill(2, Bill::kSpend, 20, localTime(2025, 3, 1));
        gone.status = Bill::kStatusDeleted;
        QVERIFY(BillDao().saveAll({gone}).ok());
        EventBus::eventBus().sendEvent(QStringLiteral("bill.delete"), QVariant::fromValue(gone));
        QCOMPARE(page->state()->list()->bills.size(), 5);
        // With five bills left the title drops its count, so this also shows that the bar follows
        // the reload.
        QCOMPARE(page->appBar()->titleLabel()->text(), S::import_pack_detail());
        QVERIFY(BillDao().saveAll({packBill(12, Bill::kIncome, 3, localTime(2025, 3, 4))}).ok());
        // The event carries no bill, yet the new income has to appear: the page reads the table
        // again and does not depend on the payload.
        EventBus::eventBus().sendEvent(QStringLiteral("bill.edit"));
        QCOMPARE(page->state()->list()->bills.size(), 6);
    }

    void emptyBatchShowsNoCardAndNoHint()
    {
        auto page = openPage();
        QVERIFY(page->state()->isLoaded());
        // The one remaining row is the card's own. It stays in the list with a height of zero, so
        // nothing is visible, and no hint row is added for the empty batch.
        QCOMPARE(page->list()->rowCount(), 1);
        QVERIFY(page->summary());
        QVERIFY(!page->summary()->isShown());
        QCOMPARE(page->summary()->sizeHint().height(), 0);
    }

    // Spending, income and balance are expected in every row, in that order; further cells follow
    // only when a bill calls for them. The titles column runs parallel to the keys.
    void summaryCells_data()
    {
        QTest::addColumn<QList<Bill>>("bills");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("titles");
        const qint64 t = localTime(2025, 5, 5);
        // With counts on, only income gets one. There is no spending, so its title stays "Expense"
        // instead of "Expense (0)".
        QTest::newRow("income only keeps the first three")
            << QList<Bill>{makeBill(1, Bill::kIncome, 8, t)} << true
            << QStringList{"spend", "income", "balance"} << QStringList{"Expense", "Income (1)", "Balance"};
        // The three bills of type 0 are counted as expenses, giving "Expense (3)". A transfer and
        // a credit repayment share one cell, hence the 2.
        QList<Bill> mixed{makeBill(1, 0, 1, t), makeBill(2, 0, 1, t), makeBill(3, 0, 1, t),
                          makeBill(4, Bill::kTransfer, 5, t), makeBill(5, Bill::kCreditRepay, 5, t)};
        QTest::newRow("transfers with counts")
            << mixed << true << QStringList{"spend", "income", "balance", "transfer"}
            << QStringList{"Expense (3)", "Income", "Balance", "Transfer/Repayment (2)"};
        QTest::newRow("transfers without counts")
            << mixed << false << QStringList{"spend", "income", "balance", "transfer"}
            << QStringList{"Expense", "Income", "Balance", "Transfer/Repayment"};
        Bill fee = makeBill(1, Bill::kTransfer, 5, t);
        // A positive value yields the fee cell and the negative one below the coupon cell. Both
        // follow the transfer cell, which the two bills share.
        fee.setFeeOrCoupon(2);
        Bill coupon = makeBill(2, Bill::kTransfer, 5, t);
        coupon.setFeeOrCoupon(-1);
        QTest::newRow("fee and coupon")
            << QList<Bill>{fee, coupon} << false
            << QStringList{"spend", "income", "balance", "transfer", "fee", "coupon"}
            << QStringList{"Expense", "Income", "Balance", "Transfer/Repayment", "Fee", "Coupon"};
        // One bill per flag, so each of the two cells must come from its own bill.
        Bill notCount = makeBill(1, Bill::kSpend, 5, t);
        notCount.setFlag(BillExtra::kFlagNotCount);
        Bill notBudget = makeBill(2, Bill::kSpend, 7, t);
        notBudget.setFlag(BillExtra::kFlagNotBudget);
        QTest::newRow("flags") << QList<Bill>{notCount, notBudget} << false
                               << QStringList{"spend", "income", "balance", "not_count", "not_budget"}
                               << QStringList{"Expense", "Income", "Balance", "Exclude from I&E",
                                              "Exclude from Budget"};
        Bill bx = makeBill(1, Bill::kBaoxiao, 30, t);
        QTest::newRow("reimbursable")
            << QList<Bill>{bx} << true << QStringList{"spend", "income", "balance", "baoxiao"}
            << QStringList{"Expense", "Income", "Balance", "Reimb. (1)"};
        Bill refunded = makeBill(1, Bill::kSpend, 10, t);
        // Refunds of 15 against a bill of 10 exceed it, and that excess is what brings up the
        // "refund_income" cell.
        addRefunds(refunded, {15});
        QTest::newRow("refund above the bill")
            << QList<Bill>{refunded} << true << QStringList{"spend", "income", "balance", "refund_income"}
            << QStringList{"Expense (1)", "Income", "Balance", "Refund Income"};
    }

    void summaryCells()
    {
        QFETCH(QList<Bill>, bills);
        QFETCH(bool, counts);
        QFETCH(QStringList, titles);
        RangeBillListDay list(false);
        // The bills go in through refresh(), and the cell texts are then made from the list, so it
        // has to come before getSummaryText().
        list.refresh(bills);
        const QList<BillListStatSummaryWidget::Cell> cells =
            BillListStatSummaryWidget::getSummaryText(list, counts);
        QTEST(keys(cells), "keys");
        QStringList got;
        for (const auto& c : cells)
            got << c.title;
        QCOMPARE(got, titles);
        // Spending is the first cell even when no bill is an expense; its value is the list's own
        // total run through formatMoney().
        QCOMPARE(cells.first().value, formatMoney(list.stat.totalSpend()));
    }

    void incomeOnlyShowsZeroSpending()
    {
        RangeBillListDay list(false);
        list.refresh({makeBill(1, Bill::kIncome, 8, localTime(2025, 5, 5))});
        const auto cells = BillListStatSummaryWidget::getSummaryText(list, false);
        // The cells come in the fixed order spending, income, balance. Spending is written as 0.00
        // rather than left out, and the balance is 8 - 0 = 8.00.
        QCOMPARE(cells[0].value, QStringLiteral("0.00"));
        QCOMPARE(cells[1].value, QStringLiteral("8.00"));
        QCOMPARE(cells[2].value, QStringLiteral("8.00"));
    }

    // A count is appended only when counts are on and the number is above zero; either condition
    // failing leaves the bare title.
    void countTitle_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("title");
        QTest::newRow("on, 3") << 3 << true << "Expense (3)";
        QTest::newRow("on, 0") << 0 << true << "Expense";
        QTest::newRow("off, 3") << 3 << false << "Expense";
    }

    void countTitle()
    {
        QFETCH(int, count);
        QFETCH(bool, on);
        QTEST(BillListStatSummaryWidget::getCountTitle(QStringLiteral("Expense"), count, on), "title");
    }

    void cardWithoutBillsDrawsNothing()
    {
        // A null list must be accepted and treated like a list without bills: no cells and a size
        // of zero.
        BillListStatSummaryWidget none(QStringLiteral("Summary"), nullptr, true, {},
                                       SortIconButton::Direction::Down);
        QVERIFY(!none.isShown());
        QCOMPARE(none.sizeHint(), QSize(0, 0));
        QVERIFY(none.cellWidgets().isEmpty());
        RangeBillListDay empty(false);
        empty.refresh({});
        BillListStatSummaryWidget card(QStringLiteral("Summary"), &empty, true, {},
                                       SortIconButton::Direction::Down);
        QVERIFY(!card.isShown());
        // A hidden card has no sort button, so callers may touch that pointer only when the card
        // has bills.
        QVERIFY(!card.sortButton());
    }

    void gridFollowsTheWindowClass_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        QTest::newRow("phone") << QSize(400, 860) << 2;
        // The tablet row takes its expected value from ResponsiveExt itself. It checks that the
        // card agrees with that helper, while phone and desktop pin fixed column counts.
        QTest::newRow("tablet") << QSize(820, 1180)
                                << ResponsiveExt::getGridItemColumnAndRatio(QSizeF(820, 1180)).first;
        QTest::newRow("desktop") << QSize(1280, 800) << 6;
    }

    void gridFollowsTheWindowClass()
    {
        QFETCH(QSize, window);
        QFETCH(int, columns);
        RangeBillListDay list(false);
        list.refresh({makeBill(1, Bill::kSpend, 8, localTime(2025, 5, 5))});
        // Declared after the list on purpose of lifetime: host owns the card and is destroyed
        // first, so the list the card was given a pointer to outlives it.
        QWidget host;
        host.resize(window);
        auto* card = new BillListStatSummaryWidget(QStringLiteral("Summary"), &list, false, {},
                                                   SortIconButton::Direction::Down, &host);
        card->setGeometry(0, 0, window.width(), card->heightForWidth(window.width()));
        host.show();
        // Retried because the column count may settle only once the window has been shown and laid
        // out.
        QTRY_COMPARE(card->columns(), columns);
        const StatTopItemsCellWidget* cell = card->cellWidgets().first();
        QVERIFY(cell->width() > 0);
        QVERIFY(card->heightForWidth(400) > 0);
    }

    void aLongCellTitleKeepsItsCountOnAPhone()
    {
        RangeBillListDay list(false);
        list.refresh({makeBill(1, Bill::kSpend, 8, localTime(2025, 5, 5)),
                      makeBill(2, Bill::kTransfer, 175.5, localTime(2025, 5, 5))});
        QWidget host;
        host.resize(400, 860);
        // The card's width inside the phone page's margins.
        auto* card = new BillListStatSummaryWidget(QStringLiteral("Summary"), &list, true, {},
                                                   SortIconButton::Direction::Down, &host);
        // 376 is the phone width of 400 less a margin of 12 on either side. At full width the
        // title would have more room and the check would be weaker.
        card->setGeometry(12, 0, 376, card->heightForWidth(376));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const StatTopItemsCellWidget* transfer = nullptr;
        for (const StatTopItemsCellWidget* cell : card->cellWidgets())
            if (cell->objectName() == QLatin1String("cell_transfer"))
                transfer = cell;
        QVERIFY(transfer);
        QVERIFY(transfer->title().endsWith(QStringLiteral("(1)")));
        // The label shortens text that does not fit, and the count at the end would be lost first.
        // Shown text equal to the full title means nothing was cut; the retry gives the layout
        // time to settle.
        QTRY_COMPARE(transfer->titleLabel()->shownText(), transfer->title());
    }

    void sortIconRunsTheCallback()
    {
        RangeBillListDay list(false);
        list.refresh({makeBill(1, Bill::kSpend, 8, localTime(2025, 5, 5))});
        int sorted = 0;
        // The direction handed in is the one the button shows. The card is given Up here, where
        // most other cards in these tests use Down.
        BillListStatSummaryWidget card(
            QStringLiteral("Summary"), &list, false, [&] { ++sorted; }, SortIconButton::Direction::Up);
        card.resize(400, card.heightForWidth(400));
        card.show();
        QCOMPARE(card.sortButton()->direction(), SortIconButton::Direction::Up);
        QCOMPARE(card.sortButton()->size(), QSize(20, 20));
        QTest::mouseClick(card.sortButton(), Qt::LeftButton);
        QCOMPARE(sorted, 1);
    }

    void cellShowsTitleOverMoneyAndTaps()
    {
        int taps = 0;
        StatTopItemsCellWidget cell(QStringLiteral("Income"), QStringLiteral("8.00"), [&] { ++taps; });
        cell.resize(120, 50);
        cell.show();
        QCOMPARE(cell.title(), QStringLiteral("Income"));
        QCOMPARE(cell.money(), QStringLiteral("8.00"));
        // bottom() of a QRect is its last row of pixels, so labels that touch without overlapping
        // pass.
        QVERIFY(cell.titleLabel()->geometry().bottom() <= cell.moneyLabel()->geometry().top());
        QCOMPARE(cell.moneyLabel()->font().weight(), QFont::Bold);
        QVERIFY(cell.titleLabel()->alignment() & Qt::AlignHCenter);
        QTest::mouseClick(&cell, Qt::LeftButton);
        QCOMPARE(taps, 1);
        StatTopItemsCellWidget plain(QStringLiteral("A"), QStringLiteral("1"));
        plain.show();
        QTest::mouseClick(&plain, Qt::LeftButton); // no callback: nothing happens
    }

    void chipColours()
    {
        const ThemeData& theme = ThemeHelper::currentTheme();
        int taps = 0;
        FilterDatePeriodButton selected([&] { ++taps; }, QStringLiteral("This month"), true);
        // A selected chip is filled with the theme's secondary colour at 20 % opacity, while its
        // label uses that colour in full. Comparing QColor values includes the alpha.
        QColor fill = theme.scheme.secondary;
        fill.setAlphaF(0.2f);
        QCOMPARE(selected.fillColor(), fill);
        QCOMPARE(selected.labelColor(), theme.scheme.secondary);
        QCOMPARE(selected.labelFont().weight(), QFont::Bold);
        selected.show();
        QTest::mouseClick(&selected, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(selected.isSelected()); // the owner changes the selection

        // An unselected chip takes the canvas colour as its fill. The label uses the colour passed
        // in, here red, and falls back to the theme's body text colour when none is given.
        FilterDatePeriodButton plain({}, QStringLiteral("Last month"), false, QColor(Qt::red));
        QCOMPARE(plain.fillColor(), theme.canvasColor);
        QCOMPARE(plain.labelColor(), QColor(Qt::red));
        QCOMPARE(plain.labelFont().weight(), QFont::Normal);
        FilterDatePeriodButton byDefault({}, QStringLiteral("All"), false);
        QCOMPARE(byDefault.labelColor(), theme.bodyMedium.color);
    }

    // The secondary colour is expected as soon as the button is open or highlighted; only a button
    // that is neither keeps the body text colour.
    void searchFilterButton_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<bool>("secondary");
        QTest::newRow("closed") << false << false << false;
        QTest::newRow("open") << true << false << true;
        QTest::newRow("highlighted") << false << true << true;
    }

    void searchFilterButton()
    {
        QFETCH(bool, open);
        QFETCH(bool, highlighted);
        QFETCH(bool, secondary);
        QWidget host;
        auto* edit = new QLineEdit(&host);
        int taps = 0;
        bool focusGoneFirst = false;
        auto* button = new SearchFilterButton(
            open, highlighted, QStringLiteral("Date"),
            [&] {
                ++taps;
                // Recorded inside the callback because the order is what matters: the text field
                // must have lost focus before the callback runs, not just after the click.
                focusGoneFirst = !edit->hasFocus();
            },
            &host);
        button->setGeometry(0, 40, 120, button->sizeHint().height());
        host.resize(200, 100);
        host.show();
        host.activateWindow();
        // A widget can have keyboard focus only in the active window. Without this wait the focus
        // check below could fail for reasons unrelated to the button.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        const ThemeData& theme = ThemeHelper::currentTheme();
        QCOMPARE(button->foreground(), secondary ? theme.scheme.secondary : theme.bodyMedium.color);
        QCOMPARE(button->sizeHint().height() >= 2 * SearchFilterButton::kVerticalSpace, true);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QVERIFY(focusGoneFirst);
    }

private:
    // Recreated for each test, so the fixed bill ids used above cannot collide with rows from an
    // earlier one.
    std::unique_ptr<TempDatabase> m_db;
};

ZV_TEST_MAIN(TestBillListSummary)
#include "tst_bill_list_summary.moc"
