/*
 * Saves debt and loan bills through the append and repayment forms and reads the result back
 * through the DAOs: stored bills, balances of the debt and the account, events, toasts and focus
 * requests. Most tests follow one path: store assets, build a form from a stored asset or an
 * existing bill, set its fields, save, then compare. A debt carries negative amounts and a loan
 * positive ones, so the same action moves the two in opposite directions. The push hook and the
 * number separators are global state, which is why they are set before each test and put back
 * after it. Tests that need widgets put a page in a host window instead of using the form alone.
 */
#include "core/event_bus.h"
#include "core/zv_money_formatter.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/book_manager.h"
#include "support/asset_screen_fixture.h"
#include "server/bill_sync_server.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "ui/asset/debtloan/append/append_debt_form.h"
#include "ui/asset/debtloan/append/append_debt_page.h"
#include "ui/asset/debtloan/debt_bill_commit.h"
#include "ui/asset/debtloan/debt_loan_pages.h"
#include "ui/asset/debtloan/pay/pay_debt_form.h"
#include "ui/asset/debtloan/pay/pay_debt_page.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/process_button.h"
#include "ui/namedpages/named_pages.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The fixture is opened for this same user id, and saved bills are expected to carry it.
const QString kBillUser = QStringLiteral("42");
constexpr qint64 kDebtId = 900;
// The two account ids also serve as creation times in accountOf, so the account with id 31 counts
// as older than the one with id 32.
constexpr qint64 kA = 31;
constexpr qint64 kB = 32;

// Builds a debt (stype 51) or a loan (stype 52) without storing it. The balance is not derived
// from the other amounts, so the caller must pass numbers that agree: a debt of -1000 with 200
// paid has -800 left, while a loan of 1000 with 400 paid has 600 left. The name matters too,
// because it ends up in the bill descriptions the tests compare.
Asset debtOf(int stype, double principal, double paid, double money)
{
    Asset a(kBillUser);
    a.assetId = kDebtId;
    a.name = stype == Asset::kSTypeDebt ? QStringLiteral("Debt") : QStringLiteral("Loan");
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.createtime = 1700000000;
    LoanInfo loan;
    loan.money = principal;
    loan.totalpay = paid;
    a.loanInfo = loan;
    return a;
}

// Ids other than kA get the name "B", so a third account would need its own name before
// descriptions such as "Debt->B" could tell the two apart.
Asset accountOf(qint64 id, double money)
{
    Asset a(kBillUser);
    a.assetId = id;
    a.name = id == kA ? QStringLiteral("A") : QStringLiteral("B");
    a.icon = QString();
    a.money = money;
    a.createtime = id;
    return a;
}

// Has to return void because QVERIFY leaves the function with a plain return. A failed insert
// therefore marks the test as failed but ends just this helper, not the test that called it.
void storeAssets(const QList<Asset>& assets)
{
    for (const Asset& a : assets)
        QVERIFY(AssetDao().insertOrReplace(a).ok());
}

// Reads the row again on each call, so a comparison sees what a save wrote and not a copy held by
// the test. The id must exist, since the result is dereferenced without a check.
Asset stored(qint64 id)
{
    return *AssetDao().findById(id).value();
}

// Returns the stored bills from oldest to newest, which lets tests address them by index. A failed
// read gives an empty list.
QList<Bill> allBills()
{
    QList<Bill> out;
    const DbResult<QList<Bill>> rows = BillDao().listAll();
    if (rows.ok())
        out = rows.value();
    // std::sort promises no order for equal times. Index checks on a repayment with interest work
    // because the interest bill is stamped one second after the repayment.
    std::sort(out.begin(), out.end(), [](const Bill& x, const Bill& y) { return x.time < y.time; });
    return out;
}

// Records the four events a save may send, in the order they arrive. It has to exist before the
// save, as events sent earlier are not seen.
struct DebtEvents
{
    DebtEvents()
    {
        for (const QString& name :
             {QStringLiteral("bill.add"), QStringLiteral("bill.edit"), QStringLiteral("asset.refresh_local"),
              QStringLiteral("asset.detail_change_single")}) {
            // Name and value are appended together, so names.at(i) and values.at(i) describe the
            // same event.
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                names << name;
                values << v;
            });
        }
    }
    QStringList names;
    QList<QVariant> values;
};

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of a data-driven
// one, so no test sees the assets, bills or toasts of the one before.
class TestDebtBills : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_env;
    std::unique_ptr<BillSyncServer> m_sync;
    int m_pushes = 0;

    // The time the fake clock shows, in seconds. It is built from local time, so tests compare
    // bill times relative to it and not with a fixed number.
    const qint64 kNow = QDateTime(QDate(2026, 12, 15), QTime(10, 0)).toSecsSinceEpoch();

private Q_SLOTS:
    // Order matters here: the clock is in place before the fixture is built, and the sync server
    // attaches to the API server that the fixture owns.
    void init()
    {
        // FakeClock takes milliseconds while bill times are in seconds, hence the factor of 1000.
        m_clock = std::make_unique<FakeClock>(kNow * 1000);
        m_env = std::make_unique<AssetScreenFixture>(kBillUser, QStringLiteral("debt_bills"));
        QVERIFY(m_env->ready);
        m_sync = std::make_unique<BillSyncServer>(m_env->api->server);
        m_pushes = 0;
        // Replaces the push with a counter, so a test can check that a save asks for exactly one
        // push without any sync traffic changing the bill's status.
        DebtBillCommit::push = [this] { ++m_pushes; };
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
    }
    // Undoes the global changes first, then releases the objects in the reverse order of init,
    // because the sync server was built on the fixture's API server.
    void cleanup()
    {
        DebtBillCommit::resetPush();
        ZVMoneyFormatter::setSeparators(QStringLiteral("."), QStringLiteral(","));
        m_sync.reset();
        m_env.reset();
        m_clock.reset();
    }

    // Follows one append and its edit through all the numbers. Appending 300 to a debt of -1000
    // with 200 paid makes the principal -1300 and the balance -1100, and account A receives the
    // money: 50 + 300 = 350.
    void appendThenEditTheWorkedExample()
    {
        storeAssets({debtOf(51, -1000, 200, -800), accountOf(kA, 50), accountOf(kB, 10)});
        DebtEvents events;
        // The two arguments choose the mode: an asset without a bill starts a new append, a bill
        // without an asset edits that bill.
        AppendDebtForm form(stored(kDebtId), std::nullopt);
        QVERIFY(form.isDebt());
        QCOMPARE(form.title(), S::title_append_debt());
        QSignalSpy finished(&form, &AppendDebtForm::finished);
        form.setAmountText(QStringLiteral("300"));
        form.setAccount(accountOf(kA, 50));
        QVERIFY(form.save(nullptr));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_pushes, 1);

        const QList<Bill> bills = allBills();
        QCOMPARE(bills.size(), 1);
        const Bill& bill = bills.at(0);
        // Type 6 is an append to a debt; the loan test below expects 7. For a debt the money flows
        // into the account, so the account is stored in targetid and the description reads
        // "Debt->A".
        QCOMPARE(bill.type, 6);
        QCOMPARE(bill.money, 300.0);
        QCOMPARE(bill.assetid, kDebtId);
        QCOMPARE(bill.targetid, kA);
        QCOMPARE(bill.descinfo, std::optional<QString>("Debt->A"));
        QCOMPARE(bill.status, Bill::kStatusChanged);
        QCOMPARE(bill.userid, kBillUser);
        QCOMPARE(bill.bookId, BookManager::instance().currentBook().bookid);
        QCOMPARE(stored(kDebtId).loanInfo->money, std::optional<double>(-1300));
        QCOMPARE(stored(kDebtId).money, -1100.0);
        QCOMPARE(stored(kA).money, 350.0);
        // The bill event comes first and the asset events follow, once each per save.
        QCOMPARE(events.names,
                 (QStringList{"bill.add", "asset.refresh_local", "asset.detail_change_single"}));
        // The detail event carries the asset with its new balance, at index 2 because it is the
        // third event.
        QCOMPARE(events.values.at(2).value<Asset>().money, -1100.0);

        // Edit it to 250 through B.
        AppendDebtForm edit(std::nullopt, bill);
        QCOMPARE(edit.title(), S::title_edit_debtloan_bill());
        // An edit form shows the bill's amount at once, but its debt and account stay empty until
        // loadInitChoosedAsset looks them up by the ids in the bill.
        QVERIFY(!edit.debt());
        QCOMPARE(edit.amountText(), QStringLiteral("300.0"));
        edit.loadInitChoosedAsset();
        QCOMPARE(edit.debt()->assetId, kDebtId);
        QCOMPARE(edit.account()->assetId, kA);
        QCOMPARE(edit.name(), QStringLiteral("Debt"));
        edit.setAmountText(QStringLiteral("250"));
        edit.setAccount(stored(kB));
        QVERIFY(edit.save(nullptr));
        QCOMPARE(allBills().size(), 1);
        const Bill edited = allBills().at(0);
        // The edit must keep the bill's id, otherwise the list would hold a second bill or a
        // replaced one.
        QCOMPARE(edited.id, bill.id);
        QCOMPARE(edited.money, 250.0);
        QCOMPARE(edited.targetid, kB);
        QCOMPARE(edited.descinfo, std::optional<QString>("Debt->B"));
        // The old 300 is taken back before the new 250 counts: principal -1300 + 300 - 250 =
        // -1250, balance -1100 + 300 - 250 = -1050. Account A returns to 50 and B goes from 10 to
        // 260.
        QCOMPARE(stored(kDebtId).loanInfo->money, std::optional<double>(-1250));
        QCOMPARE(stored(kDebtId).money, -1050.0);
        QCOMPARE(stored(kA).money, 50.0);
        QCOMPARE(stored(kB).money, 260.0);
        // Skips the three events of the first save, since the recorder has been listening since
        // before it.
        QCOMPARE(events.names.mid(3),
                 (QStringList{"bill.edit", "asset.refresh_local", "asset.detail_change_single"}));
    }

    // Appending to a loan raises positive amounts, 1000 + 100 = 1100. Without an account the bill
    // stores -1 in fromid and has no description, and the existing account A keeps its 50.
    void appendOnALoanWithoutAccount()
    {
        storeAssets({debtOf(52, 1000, 0, 1000), accountOf(kA, 50)});
        AppendDebtForm form(stored(kDebtId), std::nullopt);
        QVERIFY(!form.isDebt());
        QCOMPARE(form.title(), S::title_append_loan());
        form.setAmountText(QStringLiteral("100"));
        // The spaces around the remark are there to show that the form trims it before storing.
        form.setRemark(QStringLiteral("  more  "));
        QVERIFY(form.save(nullptr));
        const Bill bill = allBills().at(0);
        QCOMPARE(bill.type, 7);
        QCOMPARE(bill.assetid, kDebtId);
        QCOMPARE(bill.fromid, qint64(-1));
        QVERIFY(!bill.descinfo);
        QCOMPARE(bill.remark, std::optional<QString>("more"));
        QCOMPARE(stored(kDebtId).loanInfo->money, std::optional<double>(1100));
        QCOMPARE(stored(kDebtId).money, 1100.0);
        QCOMPARE(stored(kA).money, 50.0);
    }

    // An empty toast column means the save must succeed; any other value names the one toast a
    // refused save must show.
    void appendChecks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("toast");

        QTest::newRow("empty") << QString() << S::alert_no_money();
        QTest::newRow("blank") << QStringLiteral(" ") << S::alert_no_money();
        // Ten digits, the decimal point and two decimals make 13 characters, so the text is
        // refused for its length and not for being unreadable.
        QTest::newRow("13 characters") << QStringLiteral("1234567890.12") << S::alert_money_to_large_12();
        QTest::newRow("negative") << QStringLiteral("-1") << S::alert_no_money();
        // The append form accepts a typed zero, unlike an empty field. The repayment form differs:
        // two zeros are refused there.
        QTest::newRow("zero passes") << QStringLiteral("0") << QString();
    }
    void appendChecks()
    {
        QFETCH(QString, amount);
        QFETCH(QString, toast);
        storeAssets({debtOf(51, -100, 0, -100), accountOf(kA, 50)});
        AppendDebtForm form(stored(kDebtId), std::nullopt);
        QSignalSpy focus(&form, &AppendDebtForm::amountFocusRequested);
        form.setAmountText(amount);
        form.setAccount(stored(kA));
        // The expected toast decides the rest: with one, save returns false, the amount field is
        // asked to take focus once and no bill is stored; without one, the reverse holds.
        QCOMPARE(form.save(nullptr), toast.isEmpty());
        QCOMPARE(m_env->api->toasts.texts(), toast.isEmpty() ? QStringList() : QStringList{toast});
        QCOMPARE(focus.size(), toast.isEmpty() ? 0 : 1);
        QCOMPARE(allBills().size(), toast.isEmpty() ? 1 : 0);
        // A zero bill moves no balance.
        QCOMPARE(stored(kA).money, 50.0);
        QCOMPARE(stored(kDebtId).money, -100.0);
    }

    // An edit has to stay in the book the bill was filed under, even though the current book is
    // another one. Only an explicit setBook moves the bill.
    void editKeepsTheBillsBook()
    {
        storeAssets({debtOf(51, -1000, 0, -1000), accountOf(kA, 50)});
        Book other(77, kBillUser);
        other.name = QStringLiteral("Trip");
        QVERIFY(BookDao().insertOrReplace(other).ok());
        AppendDebtForm form(stored(kDebtId), std::nullopt);
        form.setAmountText(QStringLiteral("10"));
        form.setBook(other);
        QVERIFY(form.save(nullptr));
        const Bill bill = allBills().at(0);
        QCOMPARE(bill.bookId, qint64(77));

        AppendDebtForm edit(std::nullopt, bill);
        // This call also resolves the book: the bill holds just the id 77, and the name "Trip"
        // comes from the stored book.
        edit.loadInitChoosedAsset();
        QCOMPARE(edit.book().bookid, qint64(77));
        QCOMPARE(edit.book().name, std::optional<QString>("Trip"));
        edit.setAmountText(QStringLiteral("12"));
        QVERIFY(edit.save(nullptr));
        QCOMPARE(allBills().at(0).bookId, qint64(77));

        // Picking a book moves it.
        AppendDebtForm again(std::nullopt, allBills().at(0));
        again.loadInitChoosedAsset();
        // The amount is left as loaded, so the book is the one thing this save changes.
        again.setBook(BookManager::instance().currentBook());
        QVERIFY(again.save(nullptr));
        QCOMPARE(allBills().at(0).bookId, BookManager::instance().currentBook().bookid);
    }

    // Each row gives the separators, a value and the text the form should put in its amount field.
    // Whole numbers keep one decimal, as in "100.0", and large ones get no group separators.
    void amountText_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << "."
                               << "," << 100.0 << "100.0";
        QTest::newRow("cents") << "."
                               << "," << 12.5 << "12.5";
        QTest::newRow("decimal comma") << ","
                                       << "." << 100.0 << "100,0";
        QTest::newRow("decimal comma, cents") << ","
                                              << "." << 0.25 << "0,25";
        QTest::newRow("large") << "."
                               << "," << 123456789.0 << "123456789.0";
    }
    void amountText()
    {
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(double, money);
        ZVMoneyFormatter::setSeparators(decimal, group);
        const QString text = AppendDebtForm::amountTextOf(money);
        QTEST(text, "text");
        // The text must read back as the same number under the same separators. With a decimal
        // comma, 100 has to become "100,0", because the point is the group separator there.
        QCOMPARE(ZVMoneyFormatter::string2Double(text), money);
    }

    // Opening a bill and saving it untouched must change no balance. This depends on the prefilled
    // text being parsed back to the same amount, here 100 to "100,0" and back to 100.
    void unchangedEditWithDecimalCommaMovesNothing()
    {
        // Set before the forms are built, since the amount text is produced with the separators in
        // force at that moment. The cleanup puts the usual ones back.
        ZVMoneyFormatter::setSeparators(QStringLiteral(","), QStringLiteral("."));
        storeAssets({debtOf(51, -1000, 0, -1000), accountOf(kA, 50)});
        AppendDebtForm form(stored(kDebtId), std::nullopt);
        form.setAmountText(QStringLiteral("100"));
        form.setAccount(stored(kA));
        QVERIFY(form.save(nullptr));
        const double debtMoney = stored(kDebtId).money;
        const double aMoney = stored(kA).money;
        QCOMPARE(aMoney, 150.0);

        AppendDebtForm edit(std::nullopt, allBills().at(0));
        edit.loadInitChoosedAsset();
        QCOMPARE(edit.amountText(), QStringLiteral("100,0"));
        QVERIFY(edit.save(nullptr));
        QCOMPARE(stored(kDebtId).money, debtMoney);
        QCOMPARE(stored(kDebtId).loanInfo->money, std::optional<double>(-1100));
        QCOMPARE(stored(kA).money, aMoney);
        QCOMPARE(allBills().at(0).money, 100.0);
    }

    // Edits a bill after its debt was deleted. The save still succeeds: A went from 50 to 150 with
    // the append and falls back to 50, and nothing is booked on it again because the form has no
    // account.
    void editWhoseDebtIsGone()
    {
        storeAssets({debtOf(51, -1000, 0, -1000), accountOf(kA, 50)});
        AppendDebtForm form(stored(kDebtId), std::nullopt);
        form.setAmountText(QStringLiteral("100"));
        form.setAccount(stored(kA));
        QVERIFY(form.save(nullptr));
        QVERIFY(AssetDao().deleteById(kDebtId).ok());
        AppendDebtForm edit(std::nullopt, allBills().at(0));
        edit.loadInitChoosedAsset();
        QVERIFY(!edit.debt());
        // Account A still exists, but without the debt the form does not load it either.
        QVERIFY(!edit.account());
        QCOMPARE(edit.name(), QString());
        QVERIFY(edit.save(nullptr));
        // Only the previous account gives the old amount back.
        QCOMPARE(stored(kA).money, 50.0);
        // The bill keeps the id of the deleted debt while the account id becomes -1.
        QCOMPARE(allBills().at(0).assetid, kDebtId);
        QCOMPARE(allBills().at(0).targetid, qint64(-1));
    }

    // The bill is never stored: amount, remark, date and images come straight from the object
    // handed to the form, without loadInitChoosedAsset.
    void editedBillShowsItsImages()
    {
        Bill bill = Bill::newInstance(kBillUser, 6, QStringLiteral("r"), 100, kNow - 60,
                                      QStringList{QStringLiteral("k1"), QStringLiteral("k2")});
        bill.setDebtCurrentAsset(kDebtId);
        AppendDebtForm form(std::nullopt, bill);
        QCOMPARE(form.amountText(), QStringLiteral("100.0"));
        QCOMPARE(form.initialImages().size(), 2);
        QCOMPARE(form.initialImages().at(1)->fileKey, QStringLiteral("k2"));
        // Images that already have a key are listed as finished items with no upload state, so
        // they are not treated as pending.
        for (const FileItemPtr& item : form.initialImages()) {
            QCOMPARE(item->type, FileItem::TYPE_IMAGE);
            QCOMPARE(item->status, FileItem::STATUS_NONE);
            QCOMPARE(item->percent, 0.0);
        }
        QCOMPARE(form.remark(), QStringLiteral("r"));
        QCOMPARE(form.date().toSecsSinceEpoch(), kNow - 60);
        std::unique_ptr<AppendDebtPage> page(BasePage::create<AppendDebtPage>(bill));
        // Asks isHidden and not isVisible, because the page is never shown and isVisible would be
        // false for its children in any case.
        QVERIFY(!page->imagePanel()->isHidden());
        QCOMPARE(page->imagePanel()->state()->getImageKeys(),
                 std::optional<QStringList>(QStringList{"k1", "k2"}));
    }

    // A repayment with interest makes two bills in one save. The debt goes from -500 to -300 and
    // totalpay becomes 200, because interest does not reduce the debt, while account B pays both
    // parts: 300 - 200 - 10 = 90.
    void repayWithInterest()
    {
        storeAssets({debtOf(51, -500, 0, -500), accountOf(kB, 300)});
        DebtEvents events;
        PayDebtForm form(stored(kDebtId));
        QCOMPARE(form.title(), S::title_pay_debt());
        QSignalSpy finished(&form, &PayDebtForm::finished);
        form.setAmountText(QStringLiteral("200"));
        form.setInterestText(QStringLiteral("10"));
        form.setRemark(QStringLiteral("June"));
        form.setAccount(stored(kB));
        QVERIFY(form.save(nullptr));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(m_pushes, 1);
        const QList<Bill> bills = allBills();
        QCOMPARE(bills.size(), 2);
        const Bill& pay = bills.at(0);
        QCOMPARE(pay.type, 9);
        QCOMPARE(pay.money, 200.0);
        QCOMPARE(pay.assetid, kDebtId);
        // In a debt repayment the money leaves the account, so the account is in fromid. The
        // interest bill below is laid out differently: there fromid holds the debt and assetid the
        // account.
        QCOMPARE(pay.fromid, kB);
        QCOMPARE(pay.descinfo, std::optional<QString>("B->Debt"));
        QCOMPARE(pay.time, kNow);
        const Bill& interest = bills.at(1);
        QCOMPARE(interest.type, 10);
        QCOMPARE(interest.money, 10.0);
        QCOMPARE(interest.fromid, kDebtId);
        QCOMPARE(interest.assetid, kB);
        QCOMPARE(interest.descinfo, std::optional<QString>("B"));
        // The extra second keeps the interest bill after the repayment when bills are ordered by
        // time.
        QCOMPARE(interest.time, kNow + 1);
        QCOMPARE(interest.remark, std::optional<QString>("June"));
        QCOMPARE(pay.remark, std::optional<QString>("June"));
        QCOMPARE(stored(kDebtId).money, -300.0);
        QCOMPARE(stored(kDebtId).loanInfo->totalpay, std::optional<double>(200));
        QCOMPARE(stored(kB).money, 90.0);
        // Two bills give two add events, yet the assets are refreshed once, and the push counter
        // above shows a single push for the pair.
        QCOMPARE(events.names,
                 (QStringList{"bill.add", "bill.add", "asset.refresh_local", "asset.detail_change_single"}));
    }

    // The mirror case of a debt repayment: the loan falls from 1000 to 600 and account A receives
    // both parts, 100 + 400 + 20 = 520. The types change to 4 for the repayment and 11 for the
    // interest.
    void receiveOnALoan()
    {
        storeAssets({debtOf(52, 1000, 0, 1000), accountOf(kA, 100)});
        PayDebtForm form(stored(kDebtId));
        QCOMPARE(form.title(), S::title_pay_loan());
        form.setAmountText(QStringLiteral("400"));
        form.setInterestText(QStringLiteral("20"));
        form.setAccount(stored(kA));
        QVERIFY(form.save(nullptr));
        const QList<Bill> bills = allBills();
        QCOMPARE(bills.at(0).type, 4);
        QCOMPARE(bills.at(0).targetid, kA);
        QCOMPARE(bills.at(0).descinfo, std::optional<QString>("Loan->A"));
        QCOMPARE(bills.at(1).type, 11);
        QCOMPARE(stored(kDebtId).money, 600.0);
        QCOMPARE(stored(kDebtId).loanInfo->totalpay, std::optional<double>(400));
        QCOMPARE(stored(kA).money, 520.0);
    }

    // With the amount left empty, the interest alone is enough for a save. It reaches the account,
    // 100 + 15 = 115, but leaves the loan's balance and totalpay as they were.
    void interestOnlyOnALoan()
    {
        storeAssets({debtOf(52, 1000, 0, 1000), accountOf(kA, 100)});
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        auto* page = BasePage::create<PayDebtPage>(stored(kDebtId));
        gotoPage(root, page);
        // An image already stored, as the upload queue leaves it.
        auto item = std::make_shared<FileItem>();
        item->fileKey = QStringLiteral("receipt");
        item->status = FileItem::STATUS_DONE;
        // The minus sign is dropped on saving: the bill stores 15, not -15.
        page->form()->setInterestText(QStringLiteral("-15"));
        page->form()->setAccount(stored(kA));
        const QList<Bill> before = allBills();
        QVERIFY(before.isEmpty());
        ImagePanelState images({item});
        QVERIFY(page->form()->save(&images));
        const QList<Bill> bills = allBills();
        QCOMPARE(bills.size(), 1);
        QCOMPARE(bills.at(0).type, 11);
        QCOMPARE(bills.at(0).money, 15.0);
        // With no repayment bill to hold it, the image goes to the interest bill.
        QCOMPARE(bills.at(0).images, std::optional<QStringList>(QStringList{"receipt"}));
        QCOMPARE(stored(kA).money, 115.0);
        QCOMPARE(stored(kDebtId).money, 1000.0);
        QCOMPARE(stored(kDebtId).loanInfo->totalpay, std::optional<double>(0));
    }

    // When both bills are made, the images go to the repayment bill only, so the same picture is
    // not listed twice.
    void repaymentBillCarriesTheImages()
    {
        storeAssets({debtOf(51, -500, 0, -500)});
        auto item = std::make_shared<FileItem>();
        item->fileKey = QStringLiteral("slip");
        item->status = FileItem::STATUS_DONE;
        ImagePanelState images({item});
        PayDebtForm form(stored(kDebtId));
        form.setAmountText(QStringLiteral("100"));
        form.setInterestText(QStringLiteral("1"));
        QVERIFY(form.save(&images));
        const QList<Bill> bills = allBills();
        QCOMPARE(bills.at(0).images, std::optional<QStringList>(QStringList{"slip"}));
        QVERIFY(!bills.at(1).hasImages());
        // No account: -1 on both bills, no description.
        QCOMPARE(bills.at(0).fromid, qint64(-1));
        QCOMPARE(bills.at(1).assetid, qint64(-1));
        QVERIFY(!bills.at(0).descinfo);
    }

    // The last column is the number of bills expected, and 0 also means the save is refused.
    // Amount and interest are judged together: one usable value is enough, and two make two bills.
    void payChecks_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("interest");
        QTest::addColumn<int>("bills");

        QTest::newRow("nothing") << QString() << QString() << 0;
        QTest::newRow("zeros") << QStringLiteral("0") << QStringLiteral("0.00") << 0;
        // Text that is not a number is handled like an empty field, with the same toast as no
        // amount at all.
        QTest::newRow("not numbers") << QStringLiteral("x") << QStringLiteral("y") << 0;
        // Here a negative amount passes, while the append form refuses "-1".
        QTest::newRow("negative amount counts") << QStringLiteral("-50") << QString() << 1;
        QTest::newRow("interest only") << QString() << QStringLiteral("3") << 1;
        QTest::newRow("both") << QStringLiteral("5") << QStringLiteral("3") << 2;
    }
    void payChecks()
    {
        QFETCH(QString, amount);
        QFETCH(QString, interest);
        QFETCH(int, bills);
        storeAssets({debtOf(51, -500, 0, -500)});
        PayDebtForm form(stored(kDebtId));
        QSignalSpy focus(&form, &PayDebtForm::amountFocusRequested);
        form.setAmountText(amount);
        form.setInterestText(interest);
        QCOMPARE(form.save(nullptr), bills > 0);
        QCOMPARE(allBills().size(), bills);
        QCOMPARE(m_env->api->toasts.texts(), bills > 0 ? QStringList() : QStringList{S::alert_no_money()});
        QCOMPARE(focus.size(), bills > 0 ? 0 : 1);
    }

    // Paying 150 on a debt of -100 leaves +50. The balance is allowed to change sign and is not
    // cut off at zero.
    void overpayingIsAccepted()
    {
        storeAssets({debtOf(51, -100, 0, -100)});
        PayDebtForm form(stored(kDebtId));
        form.setAmountText(QStringLiteral("150"));
        QVERIFY(form.save(nullptr));
        QCOMPARE(stored(kDebtId).money, 50.0);
    }

    // An image that is still uploading has no key a bill could store, so both forms refuse to
    // save, each with its own toast, and nothing is written.
    void imagesStillUploadingStopTheSave()
    {
        storeAssets({debtOf(51, -100, 0, -100)});
        auto item = std::make_shared<FileItem>();
        item->path = QStringLiteral("/tmp/x.jpg");
        item->status = FileItem::STATUS_UPLOADING;
        ImagePanelState images({item});
        PayDebtForm pay(stored(kDebtId));
        pay.setAmountText(QStringLiteral("5"));
        QVERIFY(!pay.save(&images));
        AppendDebtForm append(stored(kDebtId), std::nullopt);
        append.setAmountText(QStringLiteral("5"));
        QVERIFY(!append.save(&images));
        QCOMPARE(m_env->api->toasts.texts(),
                 (QStringList{S::bill_image_is_uploading(), S::bill_image_is_uploading()}));
        QVERIFY(allBills().isEmpty());
    }

    // The fault is kept as an int in the table and turned back into the enum in the test. Only a
    // push that succeeds marks the bill as synced; in the other rows it stays marked as changed.
    void pushedForRealAfterTheCommit_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("fault"); // BillSyncServer::Fault
        QTest::addColumn<int>("status");

        QTest::newRow("pushed") << true << int(BillSyncServer::Fault::None) << Bill::kStatusSynced;
        QTest::newRow("push refused")
            << true << int(BillSyncServer::Fault::ServerError) << Bill::kStatusChanged;
        QTest::newRow("push fails") << true << int(BillSyncServer::Fault::Http500) << Bill::kStatusChanged;
        QTest::newRow("signed out") << false << int(BillSyncServer::Fault::None) << Bill::kStatusChanged;
    }
    void pushedForRealAfterTheCommit()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, fault);
        QFETCH(int, status);
        // Brings the real push back in place of the counter from init. This has to happen before
        // the save.
        DebtBillCommit::resetPush();
        storeAssets({debtOf(51, -500, 0, -500), accountOf(kB, 300)});
        if (!signedIn)
            m_env->signOut();
        m_sync->queueSyncFault(BillSyncServer::Fault(fault));
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        auto* page = BasePage::create<PayDebtPage>(stored(kDebtId));
        // QPointer turns null when the page is deleted, which is how the test notices that the
        // page has closed.
        QPointer<PayDebtPage> watch(page);
        gotoPage(root, page);
        // Types into the page's own field, so the path from the widget to the form is tested along
        // with the save.
        page->amountItem()->lineEdit()->setText(QStringLiteral("200"));
        page->form()->setAccount(stored(kB));
        page->saveButton()->click();
        // The page closes after one Save, whatever the push does.
        QTRY_VERIFY(!watch);
        QCOMPARE(allBills().size(), 1);
        // The local amounts are the same in all four rows: B has 300 - 200 = 100 and the debt -500
        // + 200 = -300. The push result must not touch them.
        QCOMPARE(stored(kB).money, 100.0);
        QCOMPARE(stored(kDebtId).money, -300.0);
        if (status == Bill::kStatusSynced)
            QTRY_COMPARE(allBills().at(0).status, status);
        // Three rows expect the status not to change, and there is no signal to wait for in that
        // case. The pause gives a late answer time to arrive before the final checks.
        QTest::qWait(200);
        QCOMPARE(allBills().at(0).status, status);
        QCOMPARE(allBills().size(), 1);
        QCOMPARE(stored(kB).money, 100.0);
    }

    // The amount is known from the bill, but the debt's name needs a lookup that runs later. The
    // name is therefore empty right after the page opens and appears once the event loop has run.
    void appendPageEditLoadsAfterTheFirstFrame()
    {
        storeAssets({debtOf(51, -1000, 0, -1000), accountOf(kA, 50)});
        Bill bill = Bill::newInstance(kBillUser, 6, std::nullopt, 100, kNow, std::nullopt);
        bill.setDebtCurrentAsset(kDebtId);
        bill.setDebtAboutAsset(kA);
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        auto* page = BasePage::create<AppendDebtPage>(bill);
        gotoPage(root, page);
        QCOMPARE(page->nameItem()->text(), QString());
        QTRY_COMPARE(page->nameItem()->text(), QStringLiteral("Debt"));
        QCOMPARE(page->amountItem()->text(), QStringLiteral("100.0"));
        QVERIFY(page->form()->account());
    }

    // Pages can be built by name only after registerPages. The argument key chooses the mode:
    // "asset" gives a new append and "bill" an edit. The loan is not stored, so its name must come
    // from the argument.
    void formsOpenByName()
    {
        DebtLoanPages::registerPages();
        const Asset loan = debtOf(52, 100, 0, 100);
        std::unique_ptr<QWidget> append(NamedPages::build(
            QStringLiteral("AppendDebtPage"), {{QStringLiteral("asset"), QVariant::fromValue(loan)}}));
        auto* appendPage = qobject_cast<AppendDebtPage*>(append.get());
        QVERIFY(appendPage);
        QVERIFY(!appendPage->form()->isEdit());
        QCOMPARE(appendPage->form()->name(), QStringLiteral("Loan"));

        Bill bill = Bill::newInstance(kBillUser, 7, std::nullopt, 5, kNow, std::nullopt);
        std::unique_ptr<QWidget> edit(NamedPages::build(
            QStringLiteral("AppendDebtPage"), {{QStringLiteral("bill"), QVariant::fromValue(bill)}}));
        auto* editPage = qobject_cast<AppendDebtPage*>(edit.get());
        QVERIFY(editPage);
        QVERIFY(editPage->form()->isEdit());

        std::unique_ptr<QWidget> pay(NamedPages::build(
            QStringLiteral("PayDebtPage"), {{QStringLiteral("asset"), QVariant::fromValue(loan)}}));
        auto* payPage = qobject_cast<PayDebtPage*>(pay.get());
        QVERIFY(payPage);
        QCOMPARE(payPage->form()->title(), S::title_pay_loan());
    }
};

// The test class is defined in a .cpp file, so the moc output for its Q_OBJECT macro has to be
// included at the end of that same file.
ZV_TEST_MAIN(TestDebtBills)
#include "tst_debt_bills.moc"
