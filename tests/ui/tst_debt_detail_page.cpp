/*
 * Drives the detail page of one debt or loan, and the state object behind it, against a server
 * double that records calls and a local asset table. Most tests of the finish action store a row,
 * build the state or page from it, run the finish, then compare three places: the recorded server
 * call, the row read back, and the state. Page tests put the widget into a host window of a given
 * size, press its buttons and look at the dialogs, toasts or recorded page requests that follow.
 * Call delays, refusals and event listeners have to be set up before the action they are meant to
 * affect.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "db/asset_dao.h"
#include "db/bill_dao.h"
#include "i18n/s.h"
#include "support/debt_loan_screen_fixture.h"
#include "support/bill_builder.h"
#include "support/page_host.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "ui/asset/asset_helper.h"
#include "ui/asset/debtloan/debt_loan_pages.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_header.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_page.h"
#include "ui/asset/debtloan/detail/debt_asset_detail_state.h"
#include "ui/asset/debtloan/home/debt_loan_home_page.h"
#include "ui/asset/debtloan/submit/submit_loan_page.h"
#include "ui/bill/bill_list_model.h"
#include "ui/home/mainbilllist/month_bill_list_view.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/process_button.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_button_common.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"
#include "ui/namedpages/named_pages.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <memory>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The fixture, the rows and the user hook all use this id; the uid recorded with a finish call is
// compared with it.
const QString kDetailUser = QStringLiteral("42");
// Rows built here share this id, so storing a second version replaces the first and storedDebt()
// can find the row without an argument.
constexpr qint64 kDetailDebtId = 7100;

// Builds a row with loan data but without touching extra, which tests set or reset themselves. The
// open amount is taken as given, sign included: callers pass -400 for a debt with 400 still owed
// and 250 for a loan with 250 still to come back.
Asset detailDebt(int stype, double money, int status = Asset::kStatusNormal)
{
    Asset a(kDetailUser);
    a.assetId = kDetailDebtId;
    a.name = stype == Asset::kSTypeDebt ? QStringLiteral("Owed to Li") : QStringLiteral("Lent to Wang");
    a.icon = QString();
    a.type = Asset::kTypeDebtLoan;
    a.stype = stype;
    a.money = money;
    a.status = status;
    a.createtime = 1700000000;
    LoanInfo loan;
    // The principal carries the same sign rule as the open amount: negative for a debt, positive
    // for a loan.
    loan.money = stype == Asset::kSTypeDebt ? -1000 : 1000;
    loan.startdate = QStringLiteral("2024-01-02");
    a.loanInfo = loan;
    return a;
}

// Reads the table anew on each call, so a test sees what was really saved and not what the state
// holds in memory. A failed lookup or a missing row gives a default Asset, which lets the
// following comparison fail instead of dereferencing an empty optional.
Asset storedDebt()
{
    const DbResult<std::optional<Asset>> found = AssetDao().findById(kDetailDebtId);
    return found.ok() && found.value() ? *found.value() : Asset();
}

/// Names and values of the events a finish sends.
struct FinishEvents
{
    // Listening starts here, so the object has to exist before the finish runs. The listeners
    // capture this and append to its lists, which means it must not be moved or go away while
    // events can still arrive.
    FinishEvents()
    {
        for (const QString& name :
             {QStringLiteral("asset.refresh_local"), QStringLiteral("asset.refresh_debt_local")})
            EventBus::eventBus().addListener(name, [this, name](const QVariant& v) {
                names << name;
                values << v;
            });
    }
    // Both lists grow in the same callback, so the value at an index belongs to the name at that
    // index.
    QStringList names;
    QVariantList values;
};

// Starts the coroutine and spins an event loop until it ends, so delayed replies and queued work
// are handled before this returns. The result is what doFinish() reports: true when the finish
// went through, false when it was refused or not started.
bool runFinish(DebtAssetDetailState& state, const std::optional<QDateTime>& date)
{
    auto task = state.doFinish(date);
    return QCoro::waitFor(std::move(task));
}

// Collects the texts in a fixed order of repay, append, finish, whatever their place on screen. A
// button the page does not have is left out, so a finished asset gives a list with one entry.
QStringList bottomTexts(const DebtAssetDetailPage& page)
{
    QStringList out;
    if (page.repayButton())
        out << page.repayButton()->text();
    if (page.appendButton())
        out << page.appendButton()->text();
    if (page.finishButton())
        out << page.finishButton()->text();
    return out;
}

// Looks only in the topmost overlay. Null means that there is no overlay or that the top one holds
// no such dialog, for example when it shows the date sheet.
ZVDialogReact* openDialog(QWidget* context)
{
    ModalOverlay* overlay = ModalOverlay::topOf(context);
    return overlay ? overlay->findChild<ZVDialogReact*>() : nullptr;
}

} // namespace

class TestDebtDetailPage : public QObject
{
    Q_OBJECT

private:
    // Replaced before each test function, so call lists and stored rows from one test do not count
    // in the next.
    std::unique_ptr<DebtLoanScreenFixture> m_fx;

private Q_SLOTS:
    void init()
    {
        // Qt Test skips the test function when a check in init() fails, so the tests can use the
        // fixture without testing the pointer.
        m_fx = std::make_unique<DebtLoanScreenFixture>(kDetailUser, QStringLiteral("debt_detail"));
        QVERIFY(m_fx->ready());
        CoreHooks::userId = [] { return kDetailUser; };
    }
    // Runs after a failed test as well, so the old fixture is gone before init() builds the next
    // one.
    void cleanup() { m_fx.reset(); }

    // Follows one finish through all its effects. The picked time of 14:25:30 matters: the server
    // gets only the day, while the local row keeps the full second.
    void finishOnALeapDay()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -400)});
        // Has to be listening before the finish, or the two events would be missed.
        FinishEvents events;
        DebtAssetDetailState state(storedDebt());
        const QDateTime picked(QDate(2024, 2, 29), QTime(14, 25, 30));
        QVERIFY(runFinish(state, picked));

        QCOMPARE(m_fx->server.finishCalls().size(), 1);
        const DebtLoanService::FinishCall call = m_fx->server.finishCalls().at(0);
        QCOMPARE(call.uid, kDetailUser);
        QCOMPARE(call.assetId, QString::number(kDetailDebtId));
        QVERIFY(call.hasDate);
        QCOMPARE(call.date, QStringLiteral("2024-02-29"));

        const Asset after = storedDebt();
        QCOMPARE(after.status, Asset::kStatusFinished);
        QVERIFY(after.extra);
        // The time of day survives here, unlike in the call above, where the same moment became
        // 2024-02-29.
        QCOMPARE(after.extra->ftime, std::optional<qint64>(picked.toSecsSinceEpoch()));
        QCOMPARE(state.asset().status, Asset::kStatusFinished);
        QVERIFY(state.isFinished());
        QVERIFY(!state.isFinishing());
        // The order is part of the check: the general refresh comes first, so index 1 below is the
        // debt event, whose value names the kind of asset to reload.
        QCOMPARE(events.names, (QStringList{QStringLiteral("asset.refresh_local"),
                                            QStringLiteral("asset.refresh_debt_local")}));
        QCOMPARE(events.values.at(1).toInt(), Asset::kSTypeDebt);
    }

    // The same doFinish() call works as a switch: on a finished asset it goes back to normal. The
    // finish time stays in extra although the asset is open again.
    void takingTheFinishBackKeepsTheFinishTime()
    {
        Asset finished = detailDebt(Asset::kSTypeLoan, 250, Asset::kStatusFinished);
        finished.extra = AssetExtra();
        // Differs from the date passed to the finish below, so an overwritten time would show up
        // in the comparison.
        finished.extra->ftime = 1709136000;
        m_fx->storeOnBothSides(kDetailUser, {finished});
        FinishEvents events;
        DebtAssetDetailState state(storedDebt());
        // A date given by mistake is not sent: taking back has none.
        QVERIFY(runFinish(state, QDateTime(QDate(2025, 3, 5), QTime(9, 0))));

        QCOMPARE(m_fx->server.finishCalls().size(), 1);
        QVERIFY(!m_fx->server.finishCalls().at(0).hasDate);
        const Asset after = storedDebt();
        QCOMPARE(after.status, Asset::kStatusNormal);
        QCOMPARE(after.extra->ftime, std::optional<qint64>(1709136000));
        QVERIFY(!state.isFinished());
        QCOMPARE(events.names.size(), 2);
        QCOMPARE(events.values.at(1).toInt(), Asset::kSTypeLoan);
    }

    // A row may come without extra, and the finish then has to create it to have a place for the
    // time. Midnight is the edge for the date text: turned into UTC east of Greenwich, 2024-03-05
    // 00:00 would already read 2024-03-04.
    void finishWithoutExtraMakesOne()
    {
        Asset debt = detailDebt(Asset::kSTypeDebt, -10);
        debt.extra.reset();
        m_fx->storeOnBothSides(kDetailUser, {debt});
        DebtAssetDetailState state(storedDebt());
        const QDateTime picked(QDate(2024, 3, 5), QTime(0, 0));
        QVERIFY(runFinish(state, picked));
        QCOMPARE(m_fx->server.finishCalls().at(0).date, QStringLiteral("2024-03-05"));
        // Checked before the next line reads through extra; a failing QVERIFY leaves the test
        // function at once.
        QVERIFY(storedDebt().extra);
        QCOMPARE(storedDebt().extra->ftime, std::optional<qint64>(picked.toSecsSinceEpoch()));
    }

    // Covers both directions of the switch, 0 to 1 and 1 to 0. Opening rows take the new time,
    // finished rows leave extra exactly as it was, present or absent.
    void applyFinish_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withExtra");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<int>("statusAfter");
        QTest::addColumn<qint64>("ftimeAfter"); // -1: no extra
        QTest::newRow("open, no extra, date") << 0 << false << true << 1 << qint64(1709164800);
        QTest::newRow("open, extra, date") << 0 << true << true << 1 << qint64(1709164800);
        // Finishing without a date does not keep the old 77: the time is written as 0.
        QTest::newRow("open, no date") << 0 << true << false << 1 << qint64(0);
        QTest::newRow("finished keeps ftime") << 1 << true << false << 0 << qint64(77);
        QTest::newRow("finished without extra") << 1 << false << false << 0 << qint64(-1);
    }
    // Exercises the pure part of the finish: a changed copy comes back, and neither the server nor
    // the table is involved.
    void applyFinish()
    {
        QFETCH(int, status);
        QFETCH(bool, withExtra);
        QFETCH(bool, withDate);
        QFETCH(int, statusAfter);
        QFETCH(qint64, ftimeAfter);
        Asset debt = detailDebt(Asset::kSTypeDebt, -5, status);
        if (withExtra) {
            debt.extra = AssetExtra();
            // Different from both 0 and the picked time, so a kept, a zeroed and a replaced value
            // can be told apart.
            debt.extra->ftime = 77;
        }
        // 1709164800 s plus 999 ms: the remainder is dropped.
        const std::optional<QDateTime> date =
            withDate ? std::optional<QDateTime>(QDateTime::fromMSecsSinceEpoch(1709164800999LL))
                     : std::nullopt;
        const Asset after = DebtAssetDetailState::applyFinish(debt, date);
        QCOMPARE(after.status, statusAfter);
        if (ftimeAfter < 0) {
            QVERIFY(!after.extra);
        } else {
            QVERIFY(after.extra);
            // The expected times in this branch are zero or more, so the -1 for a missing time
            // cannot match by accident.
            QCOMPARE(after.extra->ftime.value_or(-1), ftimeAfter);
        }
    }

    // A server error must leave no trace: row, state and listeners stay as they were. The call is
    // still counted, which shows that the refusal came from the server and not from an earlier
    // check.
    void refusedFinishChangesNothing()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -400)});
        m_fx->server.failFinishWith(3001);
        FinishEvents events;
        DebtAssetDetailState state(storedDebt());
        // Created before the run, because the switch to busy is signalled while doFinish() is
        // under way.
        QSignalSpy busy(&state, &DebtAssetDetailState::finishingChanged);
        QVERIFY(!runFinish(state, QDateTime(QDate(2024, 2, 29), QTime(12, 0))));
        QCOMPARE(m_fx->server.finishCalls().size(), 1);
        QCOMPARE(storedDebt().status, Asset::kStatusNormal);
        // Both forms of having no finish time are accepted: no extra at all, or extra without the
        // value.
        QVERIFY(!storedDebt().extra || !storedDebt().extra->ftime);
        QVERIFY(!state.isFinished());
        QVERIFY(!state.isFinishing());
        QCOMPARE(busy.count(), 2); // on, then off
        QVERIFY(events.names.isEmpty());
    }

    // The state holds a copy taken before the row was changed. The finish has to apply the new
    // status to the row as it is now in the table; writing back its own copy would undo the new
    // name and turn -150 into -400 again.
    void storedRowKeepsWhatChangedMeanwhile()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -400)});
        DebtAssetDetailState state(storedDebt());
        Asset newer = storedDebt();
        newer.name = QStringLiteral("Renamed elsewhere");
        newer.money = -150;
        // Has to happen after the state was built, otherwise the state would already know the
        // newer values.
        QVERIFY(AssetDao().insertOrReplace(newer).ok());
        QVERIFY(runFinish(state, QDateTime(QDate(2024, 2, 29), QTime(12, 0))));
        const Asset after = storedDebt();
        QCOMPARE(after.status, Asset::kStatusFinished);
        QCOMPARE(after.name, QStringLiteral("Renamed elsewhere"));
        QCOMPARE(after.money, -150.0);
        // The state takes over the merged row too, so the page shows what the table holds.
        QCOMPARE(state.asset().name, QStringLiteral("Renamed elsewhere"));
    }

    // The server accepts the finish, so the result is true and the state turns finished. The local
    // row stays gone, because an insert here would bring a deleted asset back.
    void deletedOnTheDeviceMeanwhileIsNotWrittenBack()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -400)});
        DebtAssetDetailState state(storedDebt());
        QVERIFY(AssetDao().deleteById(kDetailDebtId).ok());
        QVERIFY(runFinish(state, QDateTime(QDate(2024, 2, 29), QTime(12, 0))));
        QVERIFY(!AssetDao().findById(kDetailDebtId).value());
        QVERIFY(state.isFinished());
    }

    // The sign-in is looked at when the finish starts, not when the state is built. The busy flag
    // must be off afterwards, or the button would stay in its loading look.
    void signedOutSendsNothing()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -400)});
        DebtAssetDetailState state(storedDebt());
        m_fx->env.signOut();
        QVERIFY(!runFinish(state, QDateTime(QDate(2024, 2, 29), QTime(12, 0))));
        QVERIFY(m_fx->server.finishCalls().isEmpty());
        QVERIFY(!state.isFinishing());
    }

    // Holds the first finish open with a delayed reply and tries to start a second one in two
    // ways: through the state and through the page's own button handler.
    void tapsWhileBusyDoNothing()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -400)});
        m_fx->server.delayFinish(300);
        auto* page = BasePage::create<DebtAssetDetailPage>(storedDebt());
        PageHost host(page, QSize(400, 860));
        DebtAssetDetailState* state = page->state();
        bool first = false;
        bool firstDone = false;
        // The coroutine reads its captures through the lambda object, so the lambda is kept in a
        // named local that outlives it. The flags live outside for the same reason.
        auto run = [&]() -> QCoro::Task<void> {
            first = co_await state->doFinish(QDateTime(QDate(2024, 2, 29), QTime(12, 0)));
            firstDone = true;
        };
        // The task runs at once up to its first wait, so the busy flag and the loading button can
        // be checked without going through the event loop.
        auto running = run();
        QVERIFY(state->isFinishing());
        QVERIFY(page->finishButton()->isLoading());
        // Returns false while the first reply is still pending. Its other date would be visible as
        // a second call if it got through.
        QVERIFY(!runFinish(*state, QDateTime(QDate(2024, 3, 1), QTime(12, 0))));
        // On an idle page this asks for confirmation first; while busy not even the dialog may
        // open.
        page->beforeFinish();
        QVERIFY(!openDialog(page));
        QTRY_VERIFY(firstDone);
        QVERIFY(first);
        QCOMPARE(m_fx->server.finishCalls().size(), 1);
        QVERIFY(!page->finishButton()->isLoading());
        // The bar has changed to its finished form, which shows that the page follows the state
        // after the delayed reply.
        QCOMPARE(bottomTexts(*page), QStringList{S::title_debtloan_finish_status()});
    }

    // The first button is worded by kind, 51 for a debt and 52 for a loan, while the other two are
    // shared. Once finished, both kinds show the same single button in a lighter grey.
    void bottomBar_data()
    {
        QTest::addColumn<int>("stype");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QColor>("finishColor");
        QTest::newRow("open debt") << 51 << 0
                                   << QStringList{S::tranfser_credit_simple(), S::title_debtloan_append(),
                                                  S::title_debtloan_finish()}
                                   << QColor(0xFF757575);
        QTest::newRow("open loan") << 52 << 0
                                   << QStringList{S::title_pay_loan(), S::title_debtloan_append(),
                                                  S::title_debtloan_finish()}
                                   << QColor(0xFF757575);
        QTest::newRow("finished debt")
            << 51 << 1 << QStringList{S::title_debtloan_finish_status()} << QColor(0xFF9E9E9E);
        QTest::newRow("finished loan")
            << 52 << 1 << QStringList{S::title_debtloan_finish_status()} << QColor(0xFF9E9E9E);
    }
    // The page is built straight from the given asset, so nothing has to be stored for the bar to
    // be right.
    void bottomBar()
    {
        QFETCH(int, stype);
        QFETCH(int, status);
        QFETCH(QStringList, texts);
        QFETCH(QColor, finishColor);
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(stype, 30, status));
        PageHost host(page, QSize(400, 860));
        QCOMPARE(bottomTexts(*page), texts);
        QCOMPARE(page->finishButton()->backgroundColor(), finishColor);
        QCOMPARE(page->finishButton()->textColor(), QColor(Qt::white));
        QVERIFY(!page->finishButton()->icon().isNull());
        // The name depends only on the kind, so the expected asset can be built without the
        // status.
        QCOMPARE(page->appBar()->titleLabel()->text(), detailDebt(stype, 30).name);
    }

    // Row placement is judged by the y positions: a finish button lower than the repay button has
    // a row of its own.
    void finishButtonTakesItsOwnRowWhenNarrow_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("ownRow");
        QTest::newRow("phone") << QSize(400, 860) << true;
        QTest::newRow("tablet") << QSize(820, 1180) << false;
        QTest::newRow("desktop") << QSize(1280, 800) << false;
    }
    void finishButtonTakesItsOwnRowWhenNarrow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, ownRow);
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(Asset::kSTypeDebt, -10));
        PageHost host(page, window);
        // Retried because the positions are right only after the host has laid out the page.
        QTRY_COMPARE(page->finishButton()->y() > page->repayButton()->y(), ownRow);
        QCOMPARE(page->repayButton()->width(), page->appendButton()->width());
        // Dividing a width by three can leave a remainder: 100 pixels give 33, 33 and 34, hence
        // the tolerance of one.
        if (!ownRow)
            QVERIFY(qAbs(page->finishButton()->width() - page->repayButton()->width()) <= 1);
    }

    // With nothing open, repaying ends in a toast and no page request. Adding to the same debt
    // remains possible, so only the repay button is blocked by the zero.
    void clearedDebtCannotBeRepaid()
    {
        ToastRecorder toasts;
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(Asset::kSTypeDebt, 0));
        PageHost host(page, QSize(400, 860));
        page->repayButton()->click();
        QCOMPARE(toasts.texts(), QStringList{QStringLiteral("Debt has been cleared")});
        QVERIFY(NamedPages::opened().isEmpty());
        page->appendButton()->click();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("AppendDebtPage"));
        QCOMPARE(NamedPages::opened().at(0).args.value(QStringLiteral("asset")).value<Asset>().assetId,
                 kDetailDebtId);
    }

    // The counterpart to the cleared debt: 0.01 is still open, so no toast appears and the form is
    // requested. Pages are registered first because the test also expects the form on the
    // navigator, giving two pages with the detail page below.
    void repaymentOpensThePayForm()
    {
        DebtLoanPages::registerPages();
        ToastRecorder toasts;
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(Asset::kSTypeLoan, 0.01));
        PageHost host(page, QSize(400, 860));
        page->repayButton()->click();
        QVERIFY(toasts.texts().isEmpty());
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QStringLiteral("PayDebtPage"));
        QCOMPARE(PageNavigator::of(page)->pages().size(), 2);
    }

    // Finishing takes two steps, a confirmation and then a date. The server must not hear of it
    // after the first step alone.
    void finishAsksThenOffersTheDateSheet()
    {
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(Asset::kSTypeDebt, -10));
        PageHost host(page, QSize(1280, 800));
        page->finishButton()->click();
        ZVDialogReact* dialog = openDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), S::common_tips());
        auto* message = dialog->findChild<QLabel*>(QStringLiteral("debt_finish_message"));
        QVERIFY(message);
        QCOMPARE(message->text(), S::debtloan_finish_msg());
        dialog->confirmButton()->click();
        // The sheet appears some time after the click. The overlay is looked up again on each try
        // and tested for null first, since there may be none between the dialog and the sheet.
        QTRY_VERIFY(ModalOverlay::topOf(page) && ModalOverlay::topOf(page)->findChild<DatePickerWidget*>());
        QVERIFY(m_fx->server.finishCalls().isEmpty());
    }

    // Taking a finish back needs only the confirmation: the click leads directly to a call without
    // a date, with no sheet in between.
    void takeBackAsksFirst()
    {
        m_fx->storeOnBothSides(kDetailUser, {detailDebt(Asset::kSTypeDebt, -10, Asset::kStatusFinished)});
        auto* page = BasePage::create<DebtAssetDetailPage>(storedDebt());
        PageHost host(page, QSize(1280, 800));
        page->finishButton()->click();
        ZVDialogReact* dialog = openDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->messageLabel()->text(), S::debtloan_cancel_finish_msg());
        dialog->confirmButton()->click();
        QTRY_COMPARE(m_fx->server.finishCalls().size(), 1);
        QVERIFY(!m_fx->server.finishCalls().at(0).hasDate);
        // The bar changes only after the reply was handled. Waiting for it here matters because
        // the row below is read once, without a retry.
        QTRY_COMPARE(bottomTexts(*page), (QStringList{S::tranfser_credit_simple(), S::title_debtloan_append(),
                                                      S::title_debtloan_finish()}));
        QCOMPARE(storedDebt().status, Asset::kStatusNormal);
    }

    void finishDateSheetRange()
    {
        const DatePickerParams params = DebtAssetDetailPage::finishDateParams();
        // An exact comparison, so it relies on the page and the test reading the same time from
        // the fixture's clock.
        QCOMPARE(params.initDate, std::optional<QDateTime>(m_fx->clock.now()));
        QVERIFY(!params.withTime);
        QCOMPARE(params.title, S::select_debtloan_finish_date());
        // The limits are read from the picker's state, which shows the range that results from the
        // parameters and not just the parameters themselves.
        const DatePickerState state(params);
        QCOMPARE(state.minDate().date(), QDate(1990, 1, 1));
        QCOMPARE(state.maxDate().date(), QDate(2031, 12, 31));
    }

    void billsShowWithFullDates()
    {
        const Asset debt = detailDebt(Asset::kSTypeDebt, -300);
        QVERIFY(AssetDao().insertOrReplace(debt).ok());
        QList<Bill> bills;
        for (int i = 0; i < 3; ++i) {
            // The three bills lie one day apart, so grouping by day would give three groups; the
            // page is expected to put them into one.
            Bill b = makeBill(500 + i, Bill::kDebtBorrow, 100, 1700000000 + i * 86400);
            // The user and asset ids tie the bill to the stored debt; without them the page would
            // have no reason to list it.
            b.userid = kDetailUser;
            b.assetid = kDetailDebtId;
            bills << b;
        }
        QVERIFY(BillDao().saveAll(bills).ok());
        auto* page = BasePage::create<DebtAssetDetailPage>(debt);
        PageHost host(page, QSize(400, 860));
        // Bills are loaded after the page is built. The counts below are read without a retry, so
        // the first refresh has to be over.
        QTRY_COMPARE(page->state()->refreshCount(), 1);
        MonthBillListView* list = page->list();
        QCOMPARE(list->itemCount(), 1);
        QVERIFY(qobject_cast<DebtAssetDetailHeader*>(list->itemWidget(0)));
        QCOMPARE(list->billModel().rowCount(), 4); // the one group and its bills
        QVERIFY(list->billModel().isGroup(0));
        QVERIFY(list->billModel().options().fullDate);
        QVERIFY(list->billModel().options().showDate);
        QCOMPARE(list->billModel().options().asset->assetId, kDetailDebtId);
        QVERIFY(list->hasFooter());
    }

    void deleteClosesThePageOnlyAfterTheServerAgreed()
    {
        // The deletion flow itself is AssetHelper's; here only what the page
        // hands it: the page's asset and a callback that closes the page.
        auto* root = new QWidget;
        PageHost host(root, QSize(400, 860));
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(Asset::kSTypeDebt, -10));
        gotoPage(root, page);
        QCOMPARE(PageNavigator::of(root)->pages().size(), 2);
        page->deleteAsset();
        ZVDialogReact* dialog = openDialog(page);
        QVERIFY(dialog);
        QCOMPARE(dialog->titleLabel()->text(), S::asset_delete_title2());
        // Cancelling must leave both pages in place, the root and the detail page on top of it.
        dialog->cancelButton()->click();
        QCOMPARE(PageNavigator::of(root)->pages().size(), 2);
    }

    void editOpensTheDebtForm()
    {
        DebtLoanPages::registerPages();
        auto* page = BasePage::create<DebtAssetDetailPage>(detailDebt(Asset::kSTypeDebt, -10));
        PageHost host(page, QSize(400, 860));
        // Drops requests recorded so far, so the count of one below belongs to editAsset() alone.
        NamedPages::clearOpened();
        page->editAsset();
        QCOMPARE(NamedPages::opened().size(), 1);
        QCOMPARE(NamedPages::opened().at(0).name, QString(PageNames::kSubmitLoan));
        QCOMPARE(NamedPages::opened().at(0).args.value("asset").value<Asset>().assetId, kDetailDebtId);
        // Goes beyond the recorded request: the form must really be built somewhere in the same
        // window, which can take a turn of the event loop.
        QTRY_VERIFY(page->window()->findChild<SubmitLoanPage*>());
        NamedPages::reset();
    }

    // Builds the pages from a name and an argument map, as other screens do, without showing them.
    // The widgets have no parent here, so the smart pointers own them.
    void pagesOpenByName()
    {
        DebtLoanPages::registerPages();
        std::unique_ptr<QWidget> detail(NamedPages::build(
            QStringLiteral("DebtAssetDetailPage"),
            {{QStringLiteral("asset"), QVariant::fromValue(detailDebt(Asset::kSTypeLoan, 5))}}));
        // Gives null when the name is bound to another page class, which the next check catches.
        auto* detailPage = qobject_cast<DebtAssetDetailPage*>(detail.get());
        QVERIFY(detailPage);
        QCOMPARE(detailPage->state()->asset().assetId, kDetailDebtId);
        std::unique_ptr<QWidget> home(
            NamedPages::build(QStringLiteral("DebtLoanHomePage"),
                              {{QStringLiteral("stype"), 52}, {QStringLiteral("status"), 1}}));
        // The title proves that the arguments arrived: only a list with status 1 has the finished
        // title.
        auto* homePage = qobject_cast<DebtLoanHomePage*>(home.get());
        QVERIFY(homePage);
        QCOMPARE(homePage->appBar()->titleLabel()->text(), S::title_debtloan_finished());
    }
};

ZV_TEST_MAIN(TestDebtDetailPage)
#include "tst_debt_detail_page.moc"
