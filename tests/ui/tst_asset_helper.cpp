/*
 * Drives account deletion and page routing through AssetHelper, with a scripted asset service, a
 * local database and simulated clicks. A deletion goes through a first warning and a typed code;
 * accounts other than debts then have their plans counted by a request, and a count above zero
 * brings a second warning. After that come the service's deletion, the local clean-up and three
 * events. The tests look at what is left behind: service calls, stored rows, recorded events, log
 * entries, toasts and open dialogs. The confirm code is pinned before a dialog can open, so the
 * tests know what to type.
 */
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "db/db_provider.h"
#include "db/user_log_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "support/asset_screen_fixture.h"
#include "support/fake_clock.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/top_dialogs.h"
#include "support/toast_recorder.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/list/asset_list_page.h"
#include "ui/kit/base_page.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/text_field_alert_content.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"
#include "ui/namedpages/unavailable_page.h"

#include <QLabel>
#include <QSet>
#include <QSqlQuery>
#include <QTimer>
#include <QLineEdit>
#include <memory>

using namespace zv;
using namespace zv::test;

namespace {

const QString kHelperUser = QStringLiteral("77");
// Handed to the dialogs through setConfirmCodeSource in init and typed back by the tests, so both
// sides have to use this one constant.
constexpr int kCode = 4321;

// Builds an account owned by the test user. The subtype follows the type: 51 for a debt or loan,
// 21 for a credit card and 12 for anything else, so the types without a branch of their own also
// get 12.
Asset helperAsset(qint64 id, int type, double money = 10)
{
    Asset a(kHelperUser);
    a.assetId = id;
    a.name = QStringLiteral("Wallet %1").arg(id);
    a.icon = QString();
    a.type = type;
    a.stype = type == Asset::kTypeDebtLoan ? 51 : type == Asset::kTypeCredit ? 21 : 12;
    a.money = money;
    return a;
}

// Builds a synced bill. In these tests -1 in an account field means that no account is linked
// there. The time grows with the id, so bill 401 gets 1760000401 and bill 402 is one second newer.
Bill helperAssetBill(qint64 id, int type, qint64 assetId, qint64 fromId, qint64 targetId)
{
    Bill b;
    b.id = id;
    b.userid = kHelperUser;
    b.bookId = 1;
    b.type = type;
    b.money = 5;
    b.status = Bill::kStatusSynced;
    b.time = 1'760'000'000 + id;
    b.assetid = assetId;
    b.fromid = fromId;
    b.targetid = targetId;
    return b;
}

} // namespace

// Qt Test runs init and cleanup around each data row, so a row starts with a new clock, fixture,
// host and event list. A slot ending in _data supplies the rows for the slot of the same name
// without that ending.
class TestAssetHelper : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<AssetScreenFixture> m_screen;
    std::unique_ptr<PageHost> m_host;
    // The page that serves as context for the dialogs in most tests. Init replaces it, so a
    // pointer kept from an earlier row must not be used.
    QWidget* m_page = nullptr;
    // Events in the order they arrived, written as the bare name, or as name:id when the payload
    // is an account.
    QStringList m_events;

    // Null when no overlay is open above the context; the tests rely on that to see that a flow
    // has ended.
    static ModalOverlay* top(QWidget* context) { return ModalOverlay::topOf(context); }
    static ZVDialogReact* reactDialog(QWidget* context) { return topReactDialog(context); }
    static TextFieldAlertContent* codeDialog(QWidget* context) { return topCodeDialog(context); }
    /// Confirms the first warning and types the code back.
    void passFirstDialogAndCode()
    {
        // Expects the first warning to be open already, so deleteAsset has to be called before
        // this helper. The dialog is looked up from m_page, which is why the tests that push a
        // details page do these clicks themselves.
        ZVDialogReact* first = reactDialog(m_page);
        QVERIFY(first);
        QTest::mouseClick(first->confirmButton(), Qt::LeftButton);
        // The code dialog may appear only after the event loop has run, hence the retrying check
        // before the pointer is fetched.
        QTRY_VERIFY(codeDialog(m_page));
        TextFieldAlertContent* code = codeDialog(m_page);
        QTest::keyClicks(code->field(), QString::number(kCode));
        QTest::mouseClick(code->confirmButton(), Qt::LeftButton);
    }
    void storeLocal(const Asset& a) { QVERIFY(AssetDao().insertOrReplace(a).ok()); }
    // True only if the read succeeded and found a row. A failed read gives false, just like a
    // missing account.
    static bool storedLocally(qint64 id)
    {
        const DbResult<std::optional<Asset>> a = AssetDao().findById(id);
        return a.ok() && a.value().has_value();
    }
    // Reads the log back from the database; a failed read gives an empty list.
    static QList<UserLog> logs()
    {
        const DbResult<QList<UserLog>> all = UserLogDao().listAll();
        return all.ok() ? all.value() : QList<UserLog>();
    }

private Q_SLOTS:
    void init()
    {
        // Fixes the time at noon on 10 May 2026, before the fixture and the page are created, so
        // both start under the fixed clock.
        m_clock =
            std::make_unique<FakeClock>(QDateTime(QDate(2026, 5, 10), QTime(12, 0)).toMSecsSinceEpoch());
        m_screen = std::make_unique<AssetScreenFixture>(kHelperUser, QStringLiteral("assethelper"));
        QVERIFY(m_screen->ready);
        // Replaces the source of the confirm code until cleanup hands back an empty function.
        setConfirmCodeSource([] { return kCode; });
        m_page = BasePage::create<UnavailablePage>(QStringLiteral("AssetListPage"));
        m_host = std::make_unique<PageHost>(m_page);
        m_events.clear();
        for (const QString& name : {QStringLiteral("bill.main_refresh_local"),
                                    QStringLiteral("asset.refresh_local"), QStringLiteral("asset.delete")}) {
            // The payload decides the form of the entry: asset.delete sent with account 31 is
            // recorded as "asset.delete:31", while an event without an account leaves just its
            // name.
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                m_events << (v.canConvert<Asset>()
                                 ? name + QStringLiteral(":") + QString::number(v.value<Asset>().assetId)
                                 : name);
            });
        }
    }
    void cleanup()
    {
        // Takes things down in the reverse order of init: first the code source, then the page
        // host, then the fixture under it, and the clock last.
        setConfirmCodeSource({});
        m_host.reset();
        m_screen.reset();
        m_clock.reset();
    }

    void secondWarningNamesOnlyCountsAboveZero_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("installs");
        QTest::addColumn<int>("repeats");
        // Both languages are run because the pieces of the sentence meet with different separators
        // in Chinese and English.
        for (const QString& language : {QStringLiteral("zh"), QStringLiteral("en")}) {
            const QByteArray lang = language.toLatin1();
            QTest::newRow(lang + ": installments only") << language << 2 << 0;
            QTest::newRow(lang + ": recurring bills only") << language << 0 << 3;
            QTest::newRow(lang + ": both") << language << 1 << 4;
        }
    }
    // Builds the expected sentence from the translated pieces and compares it with the helper's
    // result, so a changed translation does not break the test, but a changed order of the pieces
    // does.
    void secondWarningNamesOnlyCountsAboveZero()
    {
        QFETCH(QString, language);
        QFETCH(int, installs);
        QFETCH(int, repeats);
        const QString before = S::localeName();
        QVERIFY(S::load(AppLocale(language)));
        QString pieces = S::asset_delete_check_msg_1();
        // A count of zero drops both the number and its piece. With 2 installments and 0 recurring
        // bills the text is piece 1, " 2 ", piece 2 and piece 4.
        if (installs > 0)
            pieces += QStringLiteral(" %1 ").arg(installs) + S::asset_delete_check_msg_2();
        if (repeats > 0)
            pieces += QStringLiteral(" %1 ").arg(repeats) + S::asset_delete_check_msg_3();
        pieces += S::asset_delete_check_msg_4();
        // Where two pieces meet with the same separator (a full-width comma
        // in Chinese, a blank in English) it shows once.
        const QString fullWidthComma(QChar(0xFF0C));
        QString expected = pieces;
        // The number is wrapped in blanks, so a piece that ends with a blank would give two in a
        // row before it; the pair becomes one.
        expected.replace(fullWidthComma + fullWidthComma, fullWidthComma);
        expected.replace(QStringLiteral("  "), QStringLiteral(" "));
        const QString message = AssetHelper::deleteCheckMessage(installs, repeats);
        // Puts the earlier language back before the comparison, because a failing QCOMPARE returns
        // at once and would leave the wrong language loaded for later tests.
        S::load(AppLocale(before));
        QCOMPARE(message, expected);
    }

    void deletionRunsItsStepsInOrder_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("installs");
        QTest::addColumn<int>("repeats");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("secondDialog");
        // The counts are 2 and 2 on purpose: a debt skips the check, so neither the request nor
        // the second warning may show up even though there is something to report.
        QTest::newRow("debt: straight to the deletion")
            << int(Asset::kTypeDebtLoan) << 2 << 2 << false << false;
        QTest::newRow("cash without plans") << int(Asset::kTypeCash) << 0 << 0 << true << false;
        QTest::newRow("card with recurring bills") << int(Asset::kTypeCredit) << 0 << 3 << true << true;
        QTest::newRow("card with installments") << int(Asset::kTypeCredit) << 2 << 0 << true << true;
    }
    // Follows a successful deletion from the first warning to the log entry. The row says whether
    // the check request and the second warning are expected on the way.
    void deletionRunsItsStepsInOrder()
    {
        QFETCH(int, type);
        QFETCH(int, installs);
        QFETCH(int, repeats);
        QFETCH(bool, checked);
        QFETCH(bool, secondDialog);
        const Asset doomed = helperAsset(31, type, 66.5);
        // Account 32 is there to survive: it must remain both at the service and in the local
        // database once 31 is gone.
        m_screen->assets.setAssets(kHelperUser, 0, {doomed.toJson(), helperAsset(32, 1).toJson()});
        m_screen->assets.setDeleteCheck(31, installs, repeats);
        storeLocal(doomed);
        storeLocal(helperAsset(32, Asset::kTypeCash));
        // A transfer that goes and a spend that stays, unlinked.
        QVERIFY(BillDao().insertOrReplace(helperAssetBill(401, Bill::kTransfer, -1, 31, 32)).ok());
        QVERIFY(BillDao().insertOrReplace(helperAssetBill(402, Bill::kSpend, 31, -1, -1)).ok());
        int successes = 0;

        // Returns while the first warning is still open; the rest of the flow is driven by the
        // clicks below.
        AssetHelper().deleteAsset(m_page, doomed, [&] { ++successes; });
        ZVDialogReact* first = reactDialog(m_page);
        QVERIFY(first);
        QCOMPARE(first->findChild<QLabel*>("dialogTitle")->text(), S::asset_delete_title2());
        QCOMPARE(first->findChild<QLabel*>("dialogMessage")->text(), S::asset_delete_msg());
        passFirstDialogAndCode();
        if (secondDialog) {
            // The second warning depends on the answer to the check request, so it has to be
            // waited for.
            QTRY_VERIFY(reactDialog(m_page));
            ZVDialogReact* second = reactDialog(m_page);
            QCOMPARE(second->findChild<QLabel*>("dialogTitle")->text(), S::asset_delete_check_title());
            QCOMPARE(second->findChild<QLabel*>("dialogMessage")->text(),
                     AssetHelper::deleteCheckMessage(installs, repeats));
            // While the second warning is open the service must not have been asked to delete
            // anything yet.
            QVERIFY(m_screen->assets.deleteCalls().isEmpty());
            QTest::mouseClick(second->confirmButton(), Qt::LeftButton);
        }
        // The success callback marks the end of the flow, so the checks below need no more
        // waiting. A count other than one would mean it was skipped or run twice.
        QTRY_COMPARE(successes, 1);
        QCOMPARE(m_screen->assets.deleteCheckCalls(), checked ? QList<qint64>{31} : QList<qint64>{});
        QCOMPARE(m_screen->assets.deleteCalls(), QList<qint64>{31});
        QCOMPARE(m_screen->assets.idsOf(kHelperUser, 0), QList<qint64>{32});
        QVERIFY(!storedLocally(31));
        QVERIFY(storedLocally(32));
        // The two bills are treated differently: the transfer out of the account is removed as a
        // whole, while the spending stays and has its account set to -1.
        QVERIFY(!BillDao().findById(401).value());
        QCOMPARE(BillDao().findById(402).value()->assetid, -1);
        // Compares the order as well as the names: the two refresh events come before
        // asset.delete, which carries the deleted account.
        QCOMPARE(m_events,
                 (QStringList{"bill.main_refresh_local", "asset.refresh_local", "asset.delete:31"}));
        const QList<UserLog> entries = logs();
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).tag, std::optional<QString>(QStringLiteral("AssetDelete")));
        // The account id is logged with the prefix "ass", so 31 becomes ass31.
        QCOMPARE(entries.at(0).message, QStringLiteral("name=Wallet 31;id=ass31;money=66.5"));
        QVERIFY(!top(m_page)); // the busy dialog is gone
    }

    void aLargeAccountGoesWhileTheWindowKeepsRunning_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("deleted") << false;
        QTest::newRow("a late step fails: nothing changes") << true;
    }
    // Deletes an account with 50,000 bills and checks that the event loop keeps turning meanwhile.
    // The failing row checks that the local work is undone as a whole.
    void aLargeAccountGoesWhileTheWindowKeepsRunning()
    {
        QFETCH(bool, fails);
        constexpr int kBills = 50'000;
        constexpr qint64 kFirst = 1'000'000;
        const Asset doomed = helperAsset(51, Asset::kTypeCash);
        m_screen->assets.setAssets(kHelperUser, 0, {doomed.toJson()});
        m_screen->assets.setDeleteCheck(51, 0, 0);
        storeLocal(doomed);
        {
            // Every fifth a transfer out of it (removed), the others spending on it (unlinked).
            test::SqlFile raw(m_screen->db.dataFile());
            // The bound values fill the question marks in text order, so the two must be changed
            // together. For i = 0 the row is bill 1000000, a transfer from 51 to 52; for i = 1 it
            // is bill 1000001, a spending on 51. That makes 10,000 transfers and 40,000 spendings.
            QCOMPARE(
                raw.exec(
                    QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i+1 FROM n WHERE i+1<?) "
                        "INSERT INTO user_bill (id, userid, type, money, status, time, assetid, fromid, "
                        "targetid, bookid) SELECT ?+i, ?, CASE WHEN i%5=0 THEN ? ELSE ? END, 5, ?, "
                        "1700000000+i*60, CASE WHEN i%5=0 THEN -1 ELSE 51 END, "
                        "CASE WHEN i%5=0 THEN 51 ELSE -1 END, CASE WHEN i%5=0 THEN 52 ELSE -1 END, 1 FROM n"),
                    {kBills, kFirst, kHelperUser, int(Bill::kTransfer), int(Bill::kSpend),
                     int(Bill::kStatusSynced)}),
                QString());
            // A spending among the newest: its step comes last.
            if (fails)
                QCOMPARE(raw.exec(QStringLiteral("CREATE TRIGGER fail_late BEFORE UPDATE ON user_bill WHEN "
                                                 "OLD.id = %1 BEGIN SELECT RAISE(ABORT, 'disk says no'); END")
                                      .arg(kFirst + kBills - 2)),
                         QString());
        }
        // Counts the bills that mention account 51 in any of the three account fields. A failed
        // query gives -1, which can't be mistaken for the expected 0 or 50,000.
        const auto naming = [] {
            QSqlQuery q(DBProvider::db().database().value());
            if (!q.exec(QStringLiteral("SELECT count(*) FROM user_bill WHERE assetid=51 OR fromid=51 OR "
                                       "targetid=51")) ||
                !q.next())
                return qint64(-1);
            return q.value(0).toLongLong();
        };
        QCOMPARE(naming(), kBills);
        ToastRecorder toasts;
        // Ticks of the window's event loop seen while the local deletion runs.
        int ticks = 0;
        QSet<QString> progress;
        QTimer ticker;
        // A zero interval fires whenever the event loop has nothing else to do, so a blocked loop
        // shows up as missing ticks.
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&] {
            auto* busy = qobject_cast<LoadingDialog*>(top(m_page));
            // Ticks count only while the busy dialog shows a text. The set keeps different texts
            // once, so its size tells how often the progress really moved on.
            if (busy && !busy->text().isEmpty()) {
                ++ticks;
                progress.insert(busy->text());
            }
        });
        ticker.start();
        AssetHelper().deleteAsset(m_page, doomed);
        passFirstDialogAndCode();
        // The three events arrive in the failing row too, so they mark the end of the flow and not
        // its success. The long limit leaves room for slow machines.
        QTRY_COMPARE_WITH_TIMEOUT(m_events.size(), 3, 120'000);
        ticker.stop();
        QVERIFY2(ticks > 5, qPrintable(QString::number(ticks)));
        QVERIFY(progress.size() > 5);
        QVERIFY(!top(m_page));
        // The trigger aborts the update of bill 1049998 (i = 49998, remainder 3, so a spending).
        // Steps that ran before it must be undone: the account is still stored, the count is back
        // at 50,000 and a toast reports the failure.
        if (fails) {
            QVERIFY(storedLocally(51));
            QCOMPARE(naming(), kBills);
            QCOMPARE(toasts.texts(), QStringList{S::asset_delete_local_failed()});
        } else {
            QVERIFY(!storedLocally(51));
            QCOMPARE(naming(), 0);
            // The first two bills stand for the two kinds: 1000000 was a transfer and is gone,
            // 1000001 was a spending and has lost its account.
            QVERIFY(!BillDao().findById(kFirst).value());
            QCOMPARE(BillDao().findById(kFirst + 1).value()->assetid, -1);
            QVERIFY(toasts.texts().isEmpty());
        }
    }

    void busyDialogCoversTheDeletion()
    {
        // A debt skips the check request, so the delayed deletion is what keeps the busy dialog
        // open.
        const Asset doomed = helperAsset(33, Asset::kTypeDebtLoan);
        m_screen->assets.setAssets(kHelperUser, 0, {doomed.toJson()});
        // Long enough for a loaded machine to see the busy dialog before the answer.
        m_screen->assets.delayDelete(2000);
        AssetHelper().deleteAsset(m_page, doomed);
        passFirstDialogAndCode();
        QTRY_VERIFY(qobject_cast<LoadingDialog*>(top(m_page)));
        auto* busy = qobject_cast<LoadingDialog*>(top(m_page));
        QVERIFY(!busy->cancelOnTouchOutSide());
        // Clicks near the top left corner of the overlay, where a dialog that closes on outside
        // touches would go away.
        QTest::mouseClick(busy, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(!busy->isClosed());
        // The retrying check waits up to five seconds by default, so the delay of 2000 ms has to
        // stay well below that.
        QTRY_COMPARE(m_events.size(), 3);
        QTRY_VERIFY(!top(m_page));
    }

    void refusalsEndTheFlowWithNothingChanged_data()
    {
        // Names the step at which the flow is stopped; the two lists give the service calls that
        // must have been made by then. Stopping at "second" leaves one check and no deletion, for
        // example.
        QTest::addColumn<QString>("where"); // "first", "code", "check", "second", "delete"
        QTest::addColumn<QList<qint64>>("checks");
        QTest::addColumn<QList<qint64>>("deletes");
        QTest::newRow("first warning cancelled") << "first" << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("code dialog cancelled") << "code" << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("check refused") << "check" << QList<qint64>{35} << QList<qint64>{};
        QTest::newRow("second warning cancelled") << "second" << QList<qint64>{35} << QList<qint64>{};
        QTest::newRow("deletion refused") << "delete" << QList<qint64>{35} << QList<qint64>{35};
    }
    // Stops the flow at one step per row and checks that the account, its bill, the events, the
    // log and the details page are as before.
    void refusalsEndTheFlowWithNothingChanged()
    {
        QFETCH(QString, where);
        QFETCH(QList<qint64>, checks);
        QFETCH(QList<qint64>, deletes);
        const Asset kept = helperAsset(35, Asset::kTypeCash);
        m_screen->assets.setAssets(kHelperUser, 0, {kept.toJson()});
        storeLocal(kept);
        QVERIFY(BillDao().insertOrReplace(helperAssetBill(410, Bill::kSpend, 35, -1, -1)).ok());
        if (where == "check")
            m_screen->assets.failDeleteCheckWith(500);
        // A single installment is enough to bring up the second warning, which this row then
        // cancels.
        if (where == "second")
            m_screen->assets.setDeleteCheck(35, 1, 0);
        if (where == "delete")
            m_screen->assets.failDeleteWith(3001);
        // A details page that would close on success.
        auto* details = BasePage::create<UnavailablePage>(QStringLiteral("CommonAssetDetailPage"));
        PageNavigator::of(m_page)->push(details);
        // Turns null when the page is destroyed, so the callback never holds a dangling pointer
        // and the test can see whether the page is still there.
        QPointer<QWidget> open(details);
        AssetHelper().deleteAsset(details, kept, [open] { PageNavigator::maybePop(open); });

        ZVDialogReact* first = reactDialog(details);
        QVERIFY(first);
        if (where == "first") {
            QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(first->confirmButton(), Qt::LeftButton);
            QTRY_VERIFY(codeDialog(details));
            if (where == "code") {
                QTest::mouseClick(codeDialog(details)->cancelButton(), Qt::LeftButton);
            } else {
                QTest::keyClicks(codeDialog(details)->field(), QString::number(kCode));
                QTest::mouseClick(codeDialog(details)->confirmButton(), Qt::LeftButton);
                if (where == "second") {
                    QTRY_VERIFY(reactDialog(details));
                    QTest::mouseClick(reactDialog(details)->cancelButton(), Qt::LeftButton);
                }
            }
        }
        // The requests the flow got to first, then the end of its dialogs.
        QTRY_COMPARE(m_screen->assets.deleteCheckCalls(), checks);
        QTRY_COMPARE(m_screen->assets.deleteCalls(), deletes);
        QTest::qWait(200);
        QTRY_VERIFY(!top(details));
        QCOMPARE(m_screen->assets.deleteCheckCalls(), checks);
        QCOMPARE(m_screen->assets.deleteCalls(), deletes);
        QVERIFY(open); // the details page stays
        QVERIFY(storedLocally(35));
        QCOMPARE(BillDao().findById(410).value()->assetid, 35);
        QVERIFY(m_events.isEmpty());
        QVERIFY(logs().isEmpty());
        QCOMPARE(m_screen->assets.idsOf(kHelperUser, 0), QList<qint64>{35});
    }

    void successClosesTheDetailsPage()
    {
        const Asset doomed = helperAsset(36, Asset::kTypeDebtLoan);
        m_screen->assets.setAssets(kHelperUser, 0, {doomed.toJson()});
        auto* details = BasePage::create<UnavailablePage>(QStringLiteral("DebtAssetDetailPage"));
        PageNavigator::of(m_page)->push(details);
        QPointer<QWidget> open(details);
        AssetHelper().deleteAsset(details, doomed, [open] { PageNavigator::maybePop(open); });
        QTest::mouseClick(reactDialog(details)->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY(codeDialog(details));
        QTest::keyClicks(codeDialog(details)->field(), QString::number(kCode));
        QTest::mouseClick(codeDialog(details)->confirmButton(), Qt::LeftButton);
        // The callback pops the page, and the guarded pointer becomes null once the page has been
        // destroyed.
        QTRY_VERIFY(!open);
        QCOMPARE(m_events.size(), 3);
    }

    // The refusal comes before the first warning: deleteAsset shows a toast and opens no dialog,
    // so nothing has to be waited for.
    void signedOutNothingIsAsked()
    {
        m_screen->signOut();
        ToastRecorder toasts;
        AssetHelper().deleteAsset(m_page, helperAsset(37, Asset::kTypeCash));
        QVERIFY(!top(m_page));
        QCOMPARE(toasts.texts(), QStringList{S::login_check_not()});
    }

    // Routing.

    void detailsOpenByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page"); // empty: the toast
        QTest::newRow("cash") << 1 << "CommonAssetDetailPage";
        QTest::newRow("credit card") << 2 << "CreditAssetDetailPage";
        QTest::newRow("recharge") << 3 << "CommonAssetDetailPage";
        QTest::newRow("investment") << 4 << "CommonAssetDetailPage";
        QTest::newRow("debt or loan") << 5 << "DebtAssetDetailPage";
        // Type 6 shares the details page with debts but has no editor, as the rows of
        // editorsOpenByType show.
        QTest::newRow("type 6") << 6 << "DebtAssetDetailPage";
        QTest::newRow("type 7") << 7 << "";
        QTest::newRow("type 0") << 0 << "";
    }
    void detailsOpenByType()
    {
        QFETCH(int, type);
        QFETCH(QString, page);
        ToastRecorder toasts;
        AssetHelper::gotoDetails(m_page, helperAsset(40, type));
        // A type without a details page must open nothing and say so in a toast.
        if (page.isEmpty()) {
            QVERIFY(NamedPages::opened().isEmpty());
            QCOMPARE(toasts.texts(), QStringList{S::not_support()});
            return;
        }
        QVERIFY(toasts.texts().isEmpty());
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, page);
        // The page receives the account under the key "asset"; its id shows that the right one was
        // passed on.
        QCOMPARE(NamedPages::opened().at(0).args.value("asset").value<Asset>().assetId, 40);
    }

    void editorsOpenByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("page"); // empty: nothing
        QTest::newRow("cash") << 1 << "SubmitAssetCommonWidget";
        QTest::newRow("credit card") << 2 << "SubmitAssetCommonWidget";
        QTest::newRow("recharge") << 3 << "SubmitAssetCommonWidget";
        QTest::newRow("investment") << 4 << "SubmitAssetCommonWidget";
        QTest::newRow("debt or loan") << 5 << "SubmitLoanPage";
        QTest::newRow("type 6") << 6 << "";
    }
    void editorsOpenByType()
    {
        QFETCH(int, type);
        QFETCH(QString, page);
        ToastRecorder toasts;
        AssetHelper::gotoEdit(m_page, helperAsset(42, type));
        // Unlike the details, an editor that doesn't exist is passed over silently: type 6 opens
        // no page and shows no toast.
        QVERIFY(toasts.texts().isEmpty());
        if (page.isEmpty()) {
            QVERIFY(NamedPages::opened().isEmpty());
            return;
        }
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, page);
        QCOMPARE(NamedPages::opened().at(0).args.value("asset").value<Asset>().assetId, 42);
    }

    void assetListRowsReachTheHelper()
    {
        // These are static and shared by the whole program, so they are cleared first; otherwise
        // actions left from before could hide an installListActions that sets nothing.
        AssetListPage::gotoDetails = nullptr;
        AssetListPage::gotoEdit = nullptr;
        AssetListPage::deleteAsset = nullptr;
        AssetHelper::installListActions();
        QVERIFY(AssetListPage::gotoDetails && AssetListPage::gotoEdit && AssetListPage::deleteAsset);
        // Different types are used for the two calls so that the page names prove which action
        // ran: a card's details, then a loan's editor.
        AssetListPage::gotoDetails(m_page, helperAsset(44, Asset::kTypeCredit));
        AssetListPage::gotoEdit(m_page, helperAsset(44, Asset::kTypeDebtLoan));
        QCOMPARE(NamedPages::opened().size(), 2);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("CreditAssetDetailPage"));
        QCOMPARE(NamedPages::opened().at(1).name, QStringLiteral("SubmitLoanPage"));
        AssetListPage::deleteAsset(m_page, helperAsset(44, Asset::kTypeCash));
        // The first warning is enough to show that the call reached the helper; the deletion
        // itself is not carried through.
        QVERIFY(reactDialog(m_page));
        AssetListPage::gotoDetails = nullptr;
        AssetListPage::gotoEdit = nullptr;
        AssetListPage::deleteAsset = nullptr;
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// it, as done below, or the program does not link.
ZV_TEST_MAIN(TestAssetHelper)
#include "tst_asset_helper.moc"
