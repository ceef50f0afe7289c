// The recurring-bill editor's state and presenter against the test server's
// template store and a real database file: the template a save sends, the
// form's checks, the replies written locally, pausing, resuming and deleting.
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/bill_dao.h"
#include "db/repeat_task_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "server/repeat_task_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/cycle/repeattask/submit/repeat_task_submit_presenter.h"
#include "ui/image/image_panel_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUid = QStringLiteral("8201");
const QString kToken = QStringLiteral("tok-repeat");
const qint64 kBook = 6;

// Without a currency the asset has none set, which the form does not treat as foreign.
Asset asset(qint64 id, const QString& name, std::optional<QString> currency = std::nullopt)
{
    Asset a;
    a.assetId = id;
    a.name = name;
    a.currency = std::move(currency);
    return a;
}

// The book id matters: a save is refused when it differs from the form's book. For a form without
// a book it has to be -1.
Category category(qint64 id, qint64 bookId)
{
    Category c(QStringLiteral("Rent"), Category::kTypeSpend);
    c.id = id;
    c.bookId = bookId;
    c.userid = kUid;
    return c;
}

Book book(qint64 id)
{
    Book b(id, kUid);
    b.name = QStringLiteral("Home");
    return b;
}

// A daily rule needs nothing but its kind, so no values are set.
RepeatConfig daily()
{
    RepeatConfig c;
    c.type = QStringLiteral("day");
    return c;
}

/// A form that passes every check: spending in the book with a category.
void fillSpending(RepeatTaskSubmitState& s)
{
    // A check that fails in here returns from this helper only, and the test goes on with a
    // half-filled form.
    QVERIFY(s.setStart(QDate(2026, 6, 1)));
    s.setRepeat(daily());
    s.setBook(book(kBook));
    // Position 0 in the type list is spending. The returned kind tells which categories the
    // chooser should offer next.
    QCOMPARE(s.chooseTypeAt(0), std::optional<int>(Category::kTypeSpend));
    s.setCategory(category(31, kBook));
}

} // namespace

class TestRepeatTaskSubmit : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<RepeatTaskService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    // Names of the heard events in order of arrival, so tests can check the sequence as well as
    // the set. Cleared within a test wherever only the later events matter.
    QStringList m_events;

    // The server and the account manager must hold the same user and token. The manager is emptied
    // first, so a login left from before cannot show through.
    void signIn()
    {
        m_api->signIn(kUid, kToken);
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
    }

    // Body of the latest template sent. The list must not be empty, so call this only after a save
    // that reached the server.
    QJsonObject lastSent() const
    {
        return QJsonDocument::fromJson(m_service->submitted().constLast().toUtf8()).object();
    }
    QJsonObject lastSentData() const { return lastSent().value(QStringLiteral("data")).toObject(); }

    /// A template the server holds and the device has, as the list row gives it.
    RepeatTask storedTask(int status, int type = 0)
    {
        // Saves through a real presenter, so the server gives the template its id and pack and the
        // local row is written in the usual way.
        RepeatTaskSubmitPresenter p(std::nullopt);
        fillSpending(p.state());
        if (type != 0) {
            p.state().chooseTypeAt(3);
            p.state().chooseAsset(false, asset(1, QStringLiteral("Cash")));
            p.state().chooseAsset(true, asset(2, QStringLiteral("Card")));
        }
        p.state().setMoney(10, 0);
        const bool saved = QCoro::waitFor(p.save(nullptr));
        // QVERIFY contains a plain return and cannot be used in a function that returns a value,
        // hence the warning.
        if (!saved)
            qWarning("the template was not saved");
        QJsonObject task = lastSent();
        const QList<QJsonObject> held = m_service->tasks(kUid);
        // The server's copy is taken because a new template is sent with a null id.
        task = held.constLast();
        task.insert(QStringLiteral("status"), status);
        // Only the server's copy and the returned template get the new status. The local row keeps
        // the one that the save stored.
        m_service->setTask(kUid, task);
        // The save above announced itself as well; clearing leaves the test with only the events
        // it causes.
        m_events.clear();
        return RepeatTask::fromJson(task).optional().value();
    }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // 2026-06-01 09:05 local time.
        m_clock = std::make_unique<FakeClock>((localTime(2026, 6, 1, 9) + 5 * 60) * 1000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_service = std::make_unique<RepeatTaskService>(m_api->server);
        // The templates' book, the signed-in user's.
        m_api->server.access().putBook(kBook, kUid);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("repeattask"));
        // The bus outlives a test. Without clearing, listeners from an earlier init would still be
        // attached and every event would be noted twice.
        EventBus::eventBus().clear();
        m_events.clear();
        for (const QString& name :
             {QStringLiteral("asset.refresh_force"), QStringLiteral("bill.main_refresh_local"),
              QStringLiteral("repeattask_refresh_loc")}) {
            EventBus::eventBus().addListener(name, [this, name](const QVariant&) { m_events << name; });
        }
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        signIn();
    }
    void cleanup()
    {
        // The listeners hold a pointer to this object, so they are dropped before anything else is
        // taken apart.
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        m_service.reset();
        // Goes after the service, which was built on this fixture's server.
        m_api.reset();
        m_db.reset();
        m_clock.reset();
    }

    void sendsTheNetAmount_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("money");
        QTest::addColumn<QString>("firstRow");
        QTest::addColumn<QString>("secondRow");
        QTest::addColumn<QString>("hint");
        // The form takes the total and sends it less the size of the fee or coupon. Here 1001 with
        // a fee of 1 sends 1000: the first account pays 1001 and the second receives 1000.
        QTest::newRow("transfer with a fee")
            << 3 << 1001.0 << 1.0 << 1000.0 << "Cash(-¥1001.00)"
            << "Card(+¥1000.00)"
            << "Fee ¥1.00, Actual transfer out ¥1001.00, Transfer in ¥1000.00";
        // A coupon is a negative fee. 1000 with -4 sends 996: that much leaves the first account,
        // while the second is still credited with the full 1000.
        QTest::newRow("repayment with a coupon")
            << 4 << 1000.0 << -4.0 << 996.0 << "Cash(-¥996.00)"
            << "Card(+¥1000.00)"
            << "Coupon ¥4.00, Actual transfer out ¥996.00, Transfer in ¥1000.00";
        QTest::newRow("spending with a coupon") << 0 << 100.0 << -1.0 << 99.0 << "Cash(-¥99.00)"
                                                << ""
                                                << "Coupon ¥1.00, Actual Expense ¥99.00";
        // With neither fee nor coupon, total and net are the same and the hint stays empty.
        QTest::newRow("spending without either") << 0 << 50.0 << 0.0 << 50.0 << "Cash(-¥50.00)"
                                                 << ""
                                                 << "";
    }
    void sendsTheNetAmount()
    {
        QFETCH(int, position);
        QFETCH(double, total);
        QFETCH(double, fee);
        RepeatTaskSubmitPresenter p(std::nullopt);
        fillSpending(p.state());
        // The type comes before the accounts, because turning the form to spending drops a second
        // account.
        p.state().chooseTypeAt(position);
        // Spending needs a category to pass the checks. The two-account types clear it and are
        // saved without one.
        if (position == 0)
            p.state().setCategory(category(31, kBook));
        p.state().chooseAsset(false, asset(1, QStringLiteral("Cash")));
        if (RepeatTaskSubmitState::isTwoAssetType(p.state().billType()))
            p.state().chooseAsset(true, asset(2, QStringLiteral("Card")));
        p.state().setMoney(total, fee);
        const QString sign = p.state().moneySign();
        // The rows are written with ¥ and the form uses its own money sign, so the expected texts
        // are adapted to it.
        auto withSign = [&sign](QString text) { return text.replace(QStringLiteral("¥"), sign); };
        QFETCH(QString, firstRow);
        QFETCH(QString, secondRow);
        QCOMPARE(p.state().assetAmountText(false), withSign(firstRow));
        QCOMPARE(p.state().assetAmountText(true), withSign(secondRow));
        QFETCH(QString, hint);
        QCOMPARE(p.state().moneyHintText(), withSign(hint));

        QVERIFY(QCoro::waitFor(p.save(nullptr)));
        const QJsonObject data = lastSentData();
        QTEST(data.value(QStringLiteral("money")).toDouble(), "money");
        QCOMPARE(data.value(QStringLiteral("fee")).toDouble(), fee);
        // Reopened, the form gives back the total.
        const RepeatTask held = RepeatTask::fromJson(m_service->tasks(kUid).constLast()).optional().value();
        // Reading back adds the size of the fee or coupon again: 1000 + 1 gives 1001, and 996 + 4
        // gives 1000.
        QCOMPARE(RepeatTaskSubmitState(held).total(), total);
    }

    void sendsTheTemplatesForm_data()
    {
        // The text of this column picks the setter: with a dash it is a date, otherwise a number
        // of runs, and empty means no end.
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("expected");
        QTest::newRow("never") << ""
                               << "null";
        QTest::newRow("by date") << "2026-12-31"
                                 << R"({"count":-1,"date":"2026-12-31"})";
        QTest::newRow("by count") << "5"
                                  << R"({"count":5,"date":null})";
    }
    void sendsTheTemplatesForm()
    {
        QFETCH(QString, end);
        RepeatTaskSubmitPresenter p(std::nullopt);
        fillSpending(p.state());
        p.state().setBook(std::nullopt);
        // A form without a book is sent with book id -1, so the category has to carry -1 as well
        // to pass the check.
        p.state().setCategory(category(31, -1));
        // A remark of blanks only counts as none and is sent as null.
        p.state().setRemark(QStringLiteral("   "));
        // The number of runs is passed with a blank on both sides, so the row for 5 also shows
        // that the field trims its text.
        if (end.contains(QLatin1Char('-')))
            QVERIFY(p.state().setEndDate(QDate::fromString(end, QStringLiteral("yyyy-MM-dd"))));
        else if (!end.isEmpty())
            QVERIFY(p.state().setEndCountText(QStringLiteral(" %1 ").arg(end)));
        QVERIFY(QCoro::waitFor(p.save(nullptr)));

        const QJsonObject sent = lastSent();
        const QJsonObject data = lastSentData();
        QFETCH(QString, expected);
        // A JSON document must be an array or an object at the top, so the expected value is
        // wrapped in an array; that way a bare null can be parsed too.
        const QJsonValue wanted =
            QJsonDocument::fromJson(QStringLiteral("[%1]").arg(expected).toUtf8()).array().at(0);
        QCOMPARE(data.value(QStringLiteral("end")), wanted);
        // The key has to be sent even when there is no end. The isNull checks below ask the same
        // of their keys, since a key that was left out reads as undefined and not as null.
        QVERIFY(data.contains(QStringLiteral("end")));
        QVERIFY(sent.value(QStringLiteral("id")).isNull());
        QCOMPARE(sent.value(QStringLiteral("userid")).toString(), kUid);
        // The clock counts milliseconds, the template seconds.
        QCOMPARE(sent.value(QStringLiteral("createtime")).toInteger(), m_clock->nowMs() / 1000);
        QCOMPARE(data.value(QStringLiteral("bookid")).toInteger(), -1);
        // No account was chosen, which is sent as -1.
        QCOMPARE(data.value(QStringLiteral("fromid")).toInteger(), -1);
        QVERIFY(data.value(QStringLiteral("images")).isNull());
        QVERIFY(data.value(QStringLiteral("remark")).isNull());
        QCOMPARE(data.value(QStringLiteral("start")).toString(), QStringLiteral("2026-06-01"));
        QCOMPARE(data.value(QStringLiteral("repeat")).toObject().value(QStringLiteral("type")).toString(),
                 QStringLiteral("day"));
        // The category goes out twice, as a bare id and as a whole object, and the two must agree.
        QCOMPARE(data.value(QStringLiteral("cateid")).toInteger(), 31);
        QCOMPARE(data.value(QStringLiteral("category")).toObject().value(QStringLiteral("id")).toInteger(),
                 31);
    }

    void timeIsUnpaddedOnlyWhenNoneWasChosen()
    {
        RepeatTaskSubmitPresenter p(std::nullopt);
        fillSpending(p.state());
        QVERIFY(QCoro::waitFor(p.save(nullptr)));
        // With no time chosen the current one is used without padding: 09:05 on the clock becomes
        // "9:5".
        QCOMPARE(lastSentData().value(QStringLiteral("time")).toString(), QStringLiteral("9:5"));

        // Reopened, the stored time reads as two digits each and is sent so.
        const RepeatTask held = RepeatTask::fromJson(m_service->tasks(kUid).constLast()).optional().value();
        RepeatTaskSubmitPresenter again(held);
        QCOMPARE(again.state().time(), std::optional<QString>(QStringLiteral("09:05")));
        again.state().setBook(book(kBook));
        QVERIFY(QCoro::waitFor(again.save(nullptr)));
        QCOMPARE(lastSentData().value(QStringLiteral("time")).toString(), QStringLiteral("09:05"));

        again.state().setTime(18, 0);
        QVERIFY(QCoro::waitFor(again.save(nullptr)));
        QCOMPARE(lastSentData().value(QStringLiteral("time")).toString(), QStringLiteral("18:00"));

        // Text that cannot be read as a time comes back unchanged; only an empty text means that
        // there is none.
        QCOMPARE(RepeatTaskSubmitState::parseTime(QStringLiteral("noon")),
                 std::optional<QString>(QStringLiteral("noon")));
        QCOMPARE(RepeatTaskSubmitState::parseTime(QString()), std::nullopt);
    }

    void aReplyWithBillsIsStoredAndAnnounced()
    {
        // Started yesterday, daily: the server records two runs at once.
        RepeatTaskSubmitPresenter p(std::nullopt);
        fillSpending(p.state());
        QVERIFY(p.state().setStart(QDate(2026, 5, 31)));
        p.state().setMoney(20, 0);
        QVERIFY(QCoro::waitFor(p.save(nullptr)));
        // All three events are expected in this order, because the reply brought bills as well as
        // a template.
        QCOMPARE(m_events, (QStringList{QStringLiteral("asset.refresh_force"),
                                        QStringLiteral("bill.main_refresh_local"),
                                        QStringLiteral("repeattask_refresh_loc")}));
        const QList<QJsonObject> bills = m_service->bills(kUid);
        // With the clock at 1 June, a daily rule from 31 May has runs on 31 May and 1 June.
        QCOMPARE(bills.size(), 2);
        const qint64 packId = m_service->tasks(kUid).constLast().value(QStringLiteral("packid")).toInteger();
        for (const QJsonObject& b : bills) {
            const auto local = BillDao().findById(b.value(QStringLiteral("id")).toInteger());
            // The first half says that the query worked, the second that a row was found. The pack
            // id then ties the bill to its template.
            QVERIFY(local && local.value());
            QCOMPARE(local.value()->packId, packId);
            QCOMPARE(local.value()->money, 20.0);
        }
        const auto rows = RepeatTaskDao().listAll();
        QVERIFY(rows);
        QCOMPARE(rows.value().size(), 1);
        QCOMPARE(rows.value().constFirst().status, std::optional<int>(RepeatTask::kStatusRunning));

        // A start in the future records nothing yet: only the list hears.
        m_events.clear();
        RepeatTaskSubmitPresenter later(std::nullopt);
        fillSpending(later.state());
        QVERIFY(later.state().setStart(QDate(2026, 7, 1)));
        QVERIFY(QCoro::waitFor(later.save(nullptr)));
        // Without bills in the reply, neither the accounts nor the bill list have anything to
        // refresh.
        QCOMPARE(m_events, QStringList{QStringLiteral("repeattask_refresh_loc")});
    }

    void savingChecksInOrder_data()
    {
        // Tells how far the form is filled in. At step 0 the rule and the category are absent too,
        // yet only the start is reported, which shows that the checks stop at the first one that
        // fails.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no start") << 0 << S::repeattask_start_date_error();
        QTest::newRow("no rule") << 1 << S::repeattask_repeat_error();
        QTest::newRow("transfer without its second asset") << 2 << S::repeattask_account_error();
        QTest::newRow("no category") << 3 << S::repeattask_type_and_category_error();
        QTest::newRow("category of another book") << 4 << S::repeattask_category_and_book_not_same();
    }
    void savingChecksInOrder()
    {
        QFETCH(int, step);
        RepeatTaskSubmitPresenter p(std::nullopt);
        if (step >= 1)
            QVERIFY(p.state().setStart(QDate(2026, 6, 1)));
        if (step >= 2)
            p.state().setRepeat(daily());
        p.state().setBook(book(kBook));
        // Step 3 passes through neither block: it has a start, a rule and a book but no category,
        // so the category check is the one that stops it.
        if (step == 2) {
            p.state().chooseTypeAt(3);
            p.state().chooseAsset(false, asset(1, QStringLiteral("Cash")));
        }
        if (step == 4) {
            p.state().setCategory(category(31, kBook));
            // Changing the book leaves the chosen category in place, which is how the two can come
            // to disagree.
            p.state().setBook(book(kBook + 1));
        }
        ToastRecorder toasts;
        QVERIFY(!QCoro::waitFor(p.save(nullptr)));
        QFETCH(QString, toast);
        QCOMPARE(toasts.texts(), QStringList{toast});
        // All of these checks run before anything is sent.
        QVERIFY(m_service->submitted().isEmpty());
    }

    void assetsTypeAndEndFollowTheirRules()
    {
        RepeatTaskSubmitState s;
        s.setBook(book(kBook));
        // The same account on both sides is refused; the old one stays.
        s.chooseTypeAt(3);
        QVERIFY(s.chooseAsset(false, asset(1, QStringLiteral("Cash"))));
        QVERIFY(s.chooseAsset(true, asset(2, QStringLiteral("Card"))));
        QVERIFY(!s.chooseAsset(true, asset(1, QStringLiteral("Cash"))));
        QCOMPARE(s.targetAsset()->assetId, 2);
        QVERIFY(!s.chooseAsset(false, asset(2, QStringLiteral("Card"))));
        QCOMPARE(s.fromAsset()->assetId, 1);

        // A transfer with a fee turned into spending: no second asset, no fee,
        // and the category chooser opens for spending.
        s.setMoney(1001, 1);
        // The fee of 1 belongs to the transfer and falls to 0 with the change. The coupon of -2
        // further down survives its own change of type.
        QCOMPARE(s.chooseTypeAt(0), std::optional<int>(Category::kTypeSpend));
        QVERIFY(!s.targetAsset());
        QCOMPARE(s.fee(), 0.0);
        // With no category chosen, the text is the name of the type alone.
        QCOMPARE(s.typeAndCategoryText(), S::spend());
        // A coupon stays; the two-asset types clear the category.
        s.setMoney(100, -2);
        s.setCategory(category(31, kBook));
        // This type takes no category, so there is no chooser to open and no kind is returned.
        QCOMPARE(s.chooseTypeAt(4), std::nullopt);
        QCOMPARE(s.fee(), -2.0);
        QVERIFY(!s.category());

        // Runs: only an integer above 0; the old end stays otherwise.
        QVERIFY(s.setEndCountText(QStringLiteral("3")));
        for (const QString& bad :
             {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("ab"), QString()}) {
            QVERIFY(!s.setEndCountText(bad));
            QCOMPARE(s.end()->count, 3);
        }
        // An end date a day before the start is refused, at the pick and at save.
        QVERIFY(s.setStart(QDate(2026, 6, 10)));
        QVERIFY(!s.setEndDate(QDate(2026, 6, 9)));
        QCOMPARE(s.end()->count, 3);
        // An end on the start day itself is allowed. Once accepted, the date takes the place of
        // the three runs.
        QVERIFY(s.setEndDate(QDate(2026, 6, 10)));
        // The rule also holds from the other side: a start after the end date is refused and the
        // earlier start stays.
        QVERIFY(!s.setStart(QDate(2026, 6, 11)));
        QCOMPARE(s.start(), std::optional<QString>(QStringLiteral("2026-06-10")));
    }

    void aForeignCurrencyNoteNeedsAFeeOrCoupon()
    {
        RepeatTaskSubmitState s;
        s.chooseTypeAt(3);
        s.chooseAsset(false, asset(1, QStringLiteral("Cash")));
        s.chooseAsset(true, asset(2, QStringLiteral("Wallet"), QStringLiteral("ZZZ")));
        s.setMoney(100, 0);
        // The flag depends on the two accounts alone, while the text also needs a fee or coupon.
        // With a fee of 0 the flag is up and the text is still empty.
        QVERIFY(s.multipleCurrencyHint());
        QVERIFY(s.moneyHintText().isEmpty());
        s.setTargetAsset(asset(2, QStringLiteral("Wallet")));
        QVERIFY(!s.multipleCurrencyHint());
    }

    void anImageStillUploadingBlocksTheSave()
    {
        RepeatTaskSubmitPresenter p(std::nullopt);
        fillSpending(p.state());
        auto stored = std::make_shared<FileItem>();
        stored->fileKey = QStringLiteral("img/stored.jpg");
        auto uploading = std::make_shared<FileItem>();
        uploading->path = QStringLiteral("/nonexistent/new.jpg");
        uploading->status = FileItem::STATUS_UPLOADING;
        // The panel shares the two items with the test. Changing `uploading` below therefore
        // changes what the next save sees, without building the panel again.
        ImagePanelState images({stored, uploading});
        ToastRecorder toasts;
        QVERIFY(!QCoro::waitFor(p.save(&images)));
        QCOMPARE(toasts.texts(), QStringList{S::bill_image_is_uploading()});
        QVERIFY(m_service->submitted().isEmpty());

        uploading->fileKey = QStringLiteral("img/new.jpg");
        uploading->status = FileItem::STATUS_DONE;
        // The refusal left the presenter usable, so the same form can be saved once the upload is
        // done. The keys go out in the order of the panel.
        QVERIFY(QCoro::waitFor(p.save(&images)));
        QCOMPARE(lastSentData().value(QStringLiteral("images")).toArray(),
                 (QJsonArray{QStringLiteral("img/stored.jpg"), QStringLiteral("img/new.jpg")}));
    }

    void aRefusedSaveLeavesTheTemplateAndForm()
    {
        const RepeatTask opened = storedTask(RepeatTask::kStatusRunning);
        RepeatTaskSubmitPresenter p(opened);
        p.state().setBook(book(kBook));
        p.state().setMoney(500, 0);
        m_service->failWith(1002, QStringLiteral("refused"));
        QVERIFY(!QCoro::waitFor(p.save(nullptr)));
        // The flag has to drop after a failure too, or the second save below could not be told
        // apart from one still running.
        QVERIFY(!p.isSaving());
        // The opened template still has the stored 10 while the form keeps the typed 500, so
        // nothing is lost and nothing looks saved.
        QCOMPARE(p.state().task()->data->money, 10.0);
        QCOMPARE(p.state().total(), 500.0);
        QVERIFY(m_events.isEmpty());

        // Saved, the edit keeps its id and the server's count and pack.
        m_service->failWith(0);
        QVERIFY(QCoro::waitFor(p.save(nullptr)));
        const QJsonObject sent = lastSent();
        // An edit carries its id, where a new template is sent with null; the server can then
        // update the template it already holds.
        QCOMPARE(sent.value(QStringLiteral("id")).toInteger(), *opened.taskId);
        QCOMPARE(sent.value(QStringLiteral("packid")).toInteger(), *opened.packId);
        const auto row = RepeatTaskDao().findById(*opened.taskId);
        QVERIFY(row && row.value());
        QCOMPARE(row.value()->data->money, 500.0);
    }

    void toggleStoresTheServersStatus_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("running pauses") << 1 << 0;
        QTest::newRow("suspended resumes") << 0 << 1;
        QTest::newRow("failed resumes") << -3 << 1;
    }
    void toggleStoresTheServersStatus()
    {
        QFETCH(int, before);
        const RepeatTask opened = storedTask(before);
        RepeatTaskSubmitPresenter p(opened);
        QVERIFY(QCoro::waitFor(p.toggle()));
        // A status that was not set becomes 99, which matches no row and so fails as an ordinary
        // comparison.
        QTEST(p.state().task()->status.value_or(99), "after");
        const auto row = RepeatTaskDao().findById(*opened.taskId);
        QVERIFY(row && row.value());
        QTEST(row.value()->status.value_or(99), "after");
        QVERIFY(m_events.contains(QStringLiteral("repeattask_refresh_loc")));
    }

    void aFinishedTemplateStaysFinished()
    {
        // Ended after one run, which the server already recorded.
        RepeatTaskSubmitPresenter p0(std::nullopt);
        fillSpending(p0.state());
        // The template starts today and ends after one run. The server records that run during the
        // save, so the template comes back already finished.
        QVERIFY(p0.state().setEndCountText(QStringLiteral("1")));
        QVERIFY(QCoro::waitFor(p0.save(nullptr)));
        const RepeatTask finished =
            RepeatTask::fromJson(m_service->tasks(kUid).constLast()).optional().value();
        QCOMPARE(finished.status, std::optional<int>(RepeatTask::kStatusFinished));

        RepeatTaskSubmitPresenter p(finished);
        QVERIFY(QCoro::waitFor(p.toggle()));
        // The call succeeds and the status still does not change. The presenter stores what the
        // server answers and does not flip the status itself.
        QCOMPARE(p.state().task()->status, std::optional<int>(RepeatTask::kStatusFinished));
    }

    void deleteRemovesTheRowOnlyWhenTheServerDid()
    {
        const RepeatTask opened = storedTask(RepeatTask::kStatusRunning);
        // Makes sure that there is a local row to lose, whatever the save before left in the
        // table.
        QVERIFY(RepeatTaskDao().insertOrReplace(opened));
        RepeatTaskSubmitPresenter p(opened);
        m_service->failWith(1002);
        QVERIFY(!QCoro::waitFor(p.remove()));
        // The server refused, so the row must stay; otherwise the template would vanish here while
        // the server went on running it.
        QVERIFY(RepeatTaskDao().findById(*opened.taskId).value().has_value());
        QVERIFY(m_events.isEmpty());

        m_service->failWith(0);
        QVERIFY(QCoro::waitFor(p.remove()));
        QVERIFY(!RepeatTaskDao().findById(*opened.taskId).value().has_value());
        QVERIFY(m_service->tasks(kUid).isEmpty());
        // Only the template list is told. Deleting a template announces nothing about accounts or
        // bills.
        QCOMPARE(m_events, QStringList{QStringLiteral("repeattask_refresh_loc")});
    }

    void theServerKeepsTemplatesPerUser()
    {
        const RepeatTask mine = storedTask(RepeatTask::kStatusRunning);
        // Somebody else signs in: the first user's template is unknown to them.
        m_api->signIn(QStringLiteral("8202"), QStringLiteral("tok-other"));
        AccountManager::instance().resetForTest();
        QVERIFY(
            AccountManager::instance().onPreLogin(User(QStringLiteral("8202")), QStringLiteral("tok-other")));
        // The presenter still holds the first user's template, id included, but its requests now
        // go out under the second user's token.
        RepeatTaskSubmitPresenter p(mine);
        p.state().setBook(book(kBook));
        QVERIFY(!QCoro::waitFor(p.save(nullptr)));
        QVERIFY(!QCoro::waitFor(p.toggle()));
        QVERIFY(!QCoro::waitFor(p.remove()));
        // Both stores are checked: the first user's template is still there, and the failed save
        // did not create a copy under the second user.
        QCOMPARE(m_service->tasks(kUid).size(), 1);
        QVERIFY(m_service->tasks(QStringLiteral("8202")).isEmpty());

        // Signed out, nothing is sent at all.
        m_api->signOut();
        AccountManager::instance().resetForTest();
        // Read after the attempts above, so the comparison covers only the save made while signed
        // out.
        const int sent = int(m_service->submitted().size());
        QVERIFY(!QCoro::waitFor(p.save(nullptr)));
        QCOMPARE(int(m_service->submitted().size()), sent);
    }

    void theServerReadsRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("runs");
        QTest::newRow("weekly Monday") << "week" << QStringList{"1"} << QDate(2026, 6, 1) << true;
        QTest::newRow("weekly not Tuesday") << "week" << QStringList{"1"} << QDate(2026, 6, 2) << false;
        // Day 32 stands for the last day of whichever month it is, here 30 June.
        QTest::newRow("last day of the month") << "month" << QStringList{"32"} << QDate(2026, 6, 30) << true;
        QTest::newRow("month day") << "month" << QStringList{"15"} << QDate(2026, 7, 15) << true;
        QTest::newRow("yearly") << "year" << QStringList{"3-15"} << QDate(2027, 3, 15) << true;
        // Steps are counted from the start: 1 June, then 4 June, then 7 June. In the next row 5
        // June is four days on, which three does not divide.
        QTest::newRow("every 3 days") << "bystep" << QStringList{"3"} << QDate(2026, 6, 4) << true;
        QTest::newRow("every 3 days, off") << "bystep" << QStringList{"3"} << QDate(2026, 6, 5) << false;
        // Even a daily rule does not run before its start date.
        QTest::newRow("before the start") << "day" << QStringList{} << QDate(2026, 5, 31) << false;
    }
    void theServerReadsRules()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, values);
        QFETCH(QDate, day);
        const QJsonObject rule{{QStringLiteral("type"), kind},
                               {QStringLiteral("value"), QJsonArray::fromStringList(values)}};
        // The rule is read by a static function, so no template has to be stored. The start is
        // fixed at Monday 1 June 2026, which is why value "1" fits that day in the weekly row.
        QTEST(RepeatTaskService::runsOn(rule, QDate(2026, 6, 1), day), "runs");
    }
};

ZV_TEST_MAIN(TestRepeatTaskSubmit)
#include "tst_repeat_task_submit.moc"
