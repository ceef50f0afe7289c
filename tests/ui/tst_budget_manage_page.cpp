// The budget page as the user sees it: its rows for a period, the Save bar
// that follows edits, the dialogs of the total and category amounts, the
// bills a row opens, and how the page is opened.
#include "core/app_helper.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/shared_functions.h"
#include "db/category_dao.h"
#include "db/user_budget_dao.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/book.h"
#include "model/home/home_state.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "server/budget_list_service.h"
#include "support/api_test_fixture.h"
#include "support/bill_builder.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "support/top_dialogs.h"
#include "ui/budget/budget_category_header.h"
#include "ui/budget/budget_category_widget.h"
#include "ui/budget/budget_manage_page.h"
#include "ui/budget/budget_manage_state.h"
#include "ui/budget/full_budget_widget.h"
#include "ui/goto/goto_pages.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/leftside/nav_keys.h"
#include "ui/home/main_right_content_delegate.h"
#include "ui/kit/amount_label.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/display/zv_page_guide_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/sheet/lazy_widget_list.h"
#include "ui/kit/text_field_alert_content.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_refresh_app_bar_button.h"
#include "ui/namedpages/named_pages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The same id and token go to the test server and to the app's own sign-in, so the two sides agree
// on the session.
const QString kUid = QStringLiteral("7401");
const QString kToken = QStringLiteral("tok-budget-page");
const qint64 kBook = 6;

// A category with a positive parent is on level 2, otherwise on level 1 with parent -1. The name
// holds the id, as in "Cat 101", and the test that opens a row's bills expects it as the title.
Category cat(qint64 id, qint64 parent = -1)
{
    Category c(QStringLiteral("Cat %1").arg(id), Category::kTypeSpend);
    c.id = id;
    c.userid = kUid;
    c.bookId = kBook;
    c.level = parent > 0 ? 2 : 1;
    c.parentid = parent;
    return c;
}

// Makes a May 2024 budget that already has an id, as one saved earlier would. The category id
// stays empty for the total; category budgets pass theirs.
UserBudget stored(qint64 id, int flag, double money, std::optional<qint64> cateId = {})
{
    UserBudget b(kBook, flag, money, UserBudget::kTypeMonth, QStringLiteral("2024,5"), kUid);
    b.budgetid = id;
    b.cateid = cateId;
    b.createtime = 1714521600;
    return b;
}

// Collects the widgets of one type from the rows, whether the row is that widget or only wraps it.
// Rows without a widget are skipped, as the list may not have built them yet; callers therefore
// retry until the result is filled.
template <class T> QList<T*> rowsOf(LazyWidgetList* list)
{
    QList<T*> out;
    for (int i = 0; i < list->rowCount(); ++i) {
        if (QWidget* w = list->rowWidget(i)) {
            if (auto* t = qobject_cast<T*>(w))
                out << t;
            else
                out << w->findChildren<T*>();
        }
    }
    return out;
}

} // namespace

// Runs the real page against a local test server, a temporary database and a fixed clock. A test
// usually signs in, stores budgets, opens the page in m_window, then acts through clicks, keys or
// the page's methods. It checks the widgets, the page's state and the calls the server received.
// Budgets must be stored before the page opens, because that is when it loads them.
class TestBudgetManagePage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    // Built on the server inside m_api, so it has to be destroyed before it.
    std::unique_ptr<BudgetListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    // Owns the navigator and through it the page, so page pointers held by a test are valid only
    // while this window lives.
    std::unique_ptr<QWidget> m_window;

    // Signs in on the server and in the app, then makes the book current. It needs the fixtures
    // from init(). Tests that skip it run signed out.
    void signIn()
    {
        m_api->signIn(kUid, kToken);
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), kToken));
        BookManager::instance().init();
        Book book(kBook, kUid);
        book.name = QStringLiteral("Family");
        QVERIFY(BookManager::instance().switchBook(book, false));
        // Records the refresh of May 2024 for the current book, so it must come after the switch
        // to that book. With this in place, opening the month is expected to make no budget call,
        // which the empty month test checks.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2024, 5),
                                                            BookManager::instance().currentBook()));
    }

    // Without a period the page picks its own, the month of the fake clock. Opening again replaces
    // the previous window together with its page.
    BudgetManagePage* open(std::optional<DateFilter> period = DateFilter::create(2024, 5), int width = 820)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(width, 900);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* page = BasePage::create<BudgetManagePage>(period);
        layout->addWidget(new PageNavigator(page, m_window.get()));
        m_window->show();
        // Waits for the data and for the list to be visible. A timeout only warns, because QVERIFY
        // returns without a value and cannot be used in a function that returns a pointer.
        if (!QTest::qWaitFor([page] { return page->state()->isLoaded() && page->list()->isVisible(); }))
            qWarning("the budget page did not load");
        return page;
    }

    /// Types into the open amount dialog and confirms.
    void answerDialog(const QString& text)
    {
        // The dialog may open after the event loop has run, so it is looked up with retries.
        TextFieldAlertContent* dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<TextFieldAlertContent*>()) != nullptr);
        auto* field = dialog->findChild<QLineEdit*>();
        QVERIFY(field);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        // Waits until the dialog is gone, so that callers can check the result of the answer
        // straight away.
        QTRY_VERIFY(!m_window->findChild<TextFieldAlertContent*>());
    }

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }
    void init()
    {
        // Fixes today as 20 May 2024, which is why a page opened without a period shows month 5.
        // The clock takes milliseconds, hence the factor of 1000.
        m_clock = std::make_unique<FakeClock>(localTime(2024, 5, 20) * 1000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        // The order matters: the service is built on the server that the line before has started.
        m_service = std::make_unique<BudgetListService>(m_api->server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("budgetpageview"));
        EventBus::eventBus().clear();
        NamedPages::reset();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        BookManager::instance().init();
        // Gives the budgets something to refer to: 101 with its sub-category 111, and 102 on its
        // own. It needs the database opened above.
        QVERIFY(CategoryDao().saveAll({cat(101), cat(111, 101), cat(102)}).ok());
    }
    void cleanup()
    {
        // The window goes first, so that no page is alive while the managers, the server and the
        // database under it are taken down. The service goes before the server it was built on,
        // and the clock last.
        m_window.reset();
        NamedPages::reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_service.reset();
        m_api.reset();
        m_db.reset();
        m_clock.reset();
    }

    void anEmptyMonthShowsNotSetAndTheHint()
    {
        signIn();
        BudgetManagePage* page = open();
        // Only the total card and the category header. Without category budgets there are no
        // category rows and no rules card, compared with the five rows of the filled page below.
        QCOMPARE(page->list()->rowCount(), 2);
        QTRY_VERIFY(!rowsOf<FullBudgetWidget>(page->list()).isEmpty());
        QCOMPARE(rowsOf<FullBudgetWidget>(page->list()).first()->amountLine()->text(), S::budget_not_set());
        QTRY_VERIFY(!rowsOf<BudgetCategoryHeader>(page->list()).isEmpty());
        QCOMPARE(rowsOf<BudgetCategoryHeader>(page->list()).first()->subtitle()->text(),
                 S::budget_category_empty_tips());
        // The app bar offers either Save or Refresh: an untouched page has Refresh, an edited one
        // Save.
        QVERIFY(!page->saveButton());
        QVERIFY(page->refreshButton());
        QCOMPARE(m_service->calls().size(), 0);
    }

    // The widths run from wider than the readable column is meant for down to a narrow phone,
    // where the row should use nearly all the space.
    void theBudgetsStayAReadableColumn_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1280;
        QTest::newRow("tablet") << 820;
        QTest::newRow("phone") << 400;
    }
    void theBudgetsStayAReadableColumn()
    {
        QFETCH(int, width);
        signIn();
        BudgetManagePage* page = open(DateFilter::create(2024, 5), width);
        QTRY_VERIFY(page->list()->isVisible());
        // Maps into window coordinates, since the widgets have different parents and their own
        // positions could not be compared.
        const auto placed = [this](const QWidget* w) { return QRect(w->mapTo(m_window.get(), QPoint()), w->size()); };
        // The bar and the list span the window: the page reads as one page,
        // not as a strip between grey bands.
        QVERIFY(page->appBar());
        QTRY_COMPARE(placed(page->appBar()).width(), m_window->width());
        QTRY_COMPARE(placed(page->list()).width(), m_window->width());
        // The rows keep to a readable column in the middle.
        QTRY_VERIFY(!rowsOf<FullBudgetWidget>(page->list()).isEmpty());
        const QWidget* card = rowsOf<FullBudgetWidget>(page->list()).first();
        const QRect row = placed(card);
        QVERIFY2(row.width() <= ReadableColumn::kWidth, qPrintable(QString::number(row.width())));
        // The row may be narrower than the available width only by a margin of 16 on each side.
        // The available width is the viewport or the column's limit, whichever is smaller.
        QVERIFY(row.width() >= std::min(page->list()->viewport()->width(), ReadableColumn::kWidth) - 2 * 16);
        // A scroll bar takes space on one side and moves the centre of the viewport, so its width
        // is allowed on top of one pixel for rounding.
        QVERIFY(std::abs(row.center().x() - m_window->rect().center().x()) <= 1 + page->list()->verticalScrollBar()->width());
    }

    // Follows one edit through the page: stored budgets become rows, a new total brings the Save
    // button, and saving sends the list and brings Refresh back.
    void rowsFollowTheSetAndEditsBringTheSaveBar()
    {
        signIn();
        QVERIFY(UserBudgetDao()
                    .saveBudgetList(kUid, kBook, DateFilter::create(2024, 5),
                                    {stored(20, UserBudget::kFlagTotal, 900),
                                     stored(21, UserBudget::kFlagCategory, 200, 101),
                                     stored(22, UserBudget::kFlagCategory, 50, 111)})
                    .ok());
        BudgetManagePage* page = open();
        // Total, header, two category rows, rules card.
        QCOMPARE(page->list()->rowCount(), 5);
        QTRY_COMPARE(rowsOf<BudgetCategoryWidget>(page->list()).size(), 2);
        // The header shows 200.00 and not 250.00: the 50 of sub-category 111 lies within the 200
        // of its parent 101 and is not added again.
        QCOMPARE(rowsOf<BudgetCategoryHeader>(page->list()).first()->subtitle()->text(),
                 S::total() + S::common_colon() + QStringLiteral("200.00"));
        QVERIFY(!page->saveButton());

        page->onTapFull();
        answerDialog(QStringLiteral("1000"));
        QVERIFY(page->state()->isEdited());
        QTRY_VERIFY(page->saveButton() && page->saveButton()->isVisible());
        QVERIFY(!page->refreshButton());
        QCOMPARE(page->state()->set().getFullBudget()->money, 1000.0);

        // Saves with the platform's shortcut, so the keyboard route is covered too; other tests
        // call save() directly.
        QTest::keySequence(page, QKeySequence::Save);
        QTRY_COMPARE(m_service->submitCalls().size(), 1);
        // The request arriving does not mean that saving is over, so the page's state is awaited
        // before the buttons are checked.
        QTRY_VERIFY(!page->state()->isSaving());
        QVERIFY(!page->saveButton());
        QTRY_VERIFY(page->refreshButton());
        const QJsonArray sent =
            QJsonDocument::fromJson(m_service->submitCalls().first().changelist.toUtf8()).array();
        // The whole set is sent, not just the changed total. The total comes first and keeps its
        // id 20, so the server can update the stored budget.
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent.at(0).toObject().value("budgetid").toInteger(), qint64(20));
        QCOMPARE(sent.at(0).toObject().value("money").toDouble(), 1000.0);
    }

    // The page can be left in two ways: popped from a stack, or replaced in the desktop pane when
    // the navigation key changes. Both have to ask before an edit is lost.
    void leavingWithUnsavedBudgetsAsksFirst_data()
    {
        QTest::addColumn<bool>("desktopPane");
        QTest::newRow("back from the pushed page") << false;
        QTest::newRow("another desktop pane") << true;
    }
    void leavingWithUnsavedBudgetsAsksFirst()
    {
        QFETCH(bool, desktopPane);
        signIn();
        BudgetManagePage::registerPages();
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 800);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        MainRightContentDelegate* delegate = nullptr;
        PageNavigator* nav = nullptr;
        // Set before the delegate is built, so that the pane starts with the budget page, which is
        // looked up in the window below.
        HomeState::instance().setNavKey(NavKeys::kBudgets);
        if (desktopPane) {
            delegate = new MainRightContentDelegate;
            nav = new PageNavigator(delegate, m_window.get());
        } else {
            // An empty widget serves as the bottom page, so that the budget page is pushed on top
            // and can be popped.
            nav = new PageNavigator(new QWidget, m_window.get());
            nav->push(BasePage::create<BudgetManagePage>(DateFilter::create(2024, 5)));
        }
        layout->addWidget(nav);
        m_window->show();
        // A guarded pointer turns null when the page is deleted, which is how the test sees that
        // the page was really left.
        QPointer<BudgetManagePage> page = m_window->findChild<BudgetManagePage*>();
        QVERIFY(page);
        QTRY_VERIFY(page->state()->isLoaded());
        // Triggers the way of leaving that the row selects. In the pane it only changes the key;
        // the page has to react to that by itself.
        const auto leave = [&] {
            if (desktopPane)
                HomeState::instance().setNavKey(NavKeys::kCards);
            else
                QVERIFY(PageNavigator::maybePop(page->appBar()));
        };

        const auto asked = [&] { return topReactDialog(m_window.get()); };
        page->onTapFull();
        answerDialog(QStringLiteral("1000"));
        QVERIFY(page->hasUnsavedChanges());

        leave();
        ZVDialogReact* question = nullptr;
        QTRY_VERIFY((question = asked()) != nullptr);
        QCOMPARE(question->messageLabel()->text(), S::unsaved_changes_leave_msg());
        // Gives a wrongly started leave time to finish, so that the next checks would notice a
        // page closed behind the question.
        QTest::qWait(20);
        QVERIFY(page);
        if (desktopPane)
            QCOMPARE(HomeState::instance().navKey(), QString(NavKeys::kBudgets));
        // Staying keeps the typed budget.
        QTest::mouseClick(question->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!asked());
        QVERIFY(page);
        QCOMPARE(page->state()->set().getFullBudget()->money, 1000.0);

        // Staying once must not silence the question, so the second attempt is expected to ask
        // again.
        leave();
        QTRY_VERIFY((question = asked()) != nullptr);
        QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
        // Confirming throws the edit away: the page is deleted, the pane shows the new key, and no
        // budget was submitted.
        QTRY_VERIFY(!page);
        if (desktopPane)
            QCOMPARE(delegate->key(), QString(NavKeys::kCards));
        QVERIFY(m_service->submitCalls().isEmpty());
        // The navigation key lives in a singleton that init() and cleanup() do not put back, so
        // the test does it here.
        HomeState::instance().setNavKey(NavKeys::kBills);
    }

    void savedOrUntouchedBudgetsLeaveWithoutAQuestion()
    {
        signIn();
        m_window = std::make_unique<QWidget>();
        m_window->resize(820, 900);
        auto* layout = new QVBoxLayout(m_window.get());
        auto* nav = new PageNavigator(new QWidget, m_window.get());
        layout->addWidget(nav);
        QPointer<BudgetManagePage> page = BasePage::create<BudgetManagePage>(DateFilter::create(2024, 5));
        nav->push(page);
        m_window->show();
        QTRY_VERIFY(page->state()->isLoaded());
        page->onTapFull();
        answerDialog(QStringLiteral("1000"));
        // Leaving has to wait until this save is over, as only then does the page count as having
        // no unsaved changes.
        page->save();
        QTRY_VERIFY(!page->state()->isSaving());
        QVERIFY(!page->hasUnsavedChanges());
        QVERIFY(PageNavigator::maybePop(page->appBar()));
        QTRY_VERIFY(!page);
        // Checked after the page is gone, which shows that it closed without any question being
        // opened.
        QVERIFY(!topReactDialog(m_window.get()));
    }

    // Both refusals give a toast and leave the set as it was, so the page does not become edited.
    void aTotalBelowTheCategoriesIsRefused()
    {
        signIn();
        QVERIFY(UserBudgetDao()
                    .saveBudgetList(kUid, kBook, DateFilter::create(2024, 5),
                                    {stored(20, UserBudget::kFlagTotal, 900),
                                     stored(21, UserBudget::kFlagCategory, 200, 101)})
                    .ok());
        BudgetManagePage* page = open();
        ToastRecorder toasts;
        page->onTapFull();
        // 150 is below the 200 already given to category 101, so the total stays at 900.
        answerDialog(QStringLiteral("150"));
        QCOMPARE(toasts.texts(), QStringList{S::budget_error_full_must_over_category()});
        QVERIFY(!page->state()->isEdited());

        // Starts a new budget for a category that has none, with no existing budget and a limit of
        // 0. Confirming an empty field is refused, since a limit must be above 0.
        page->inputCategoryLimit(std::nullopt, cat(102), 0);
        answerDialog(QString());
        // Takes the last toast, because the recorder still holds the one from the refused total.
        QCOMPARE(toasts.texts().last(), S::budget_error_limit_must_0());
        QVERIFY(!page->state()->isEdited());
    }

    // A top-level budget covers its sub-categories' spending, so its list of bills includes them;
    // a sub-category lists only its own.
    void aRowOpensItsBills_data()
    {
        QTest::addColumn<qint64>("cateId");
        QTest::addColumn<bool>("withSubs");
        QTest::newRow("top-level takes its sub-categories") << qint64(101) << true;
        QTest::newRow("sub-category alone") << qint64(111) << false;
    }
    void aRowOpensItsBills()
    {
        QFETCH(qint64, cateId);
        QFETCH(bool, withSubs);
        signIn();
        QVERIFY(UserBudgetDao()
                    .saveBudgetList(kUid, kBook, DateFilter::create(2024, 5),
                                    {stored(20, UserBudget::kFlagTotal, 900),
                                     stored(21, UserBudget::kFlagCategory, 200, 101),
                                     stored(22, UserBudget::kFlagCategory, 50, 111)})
                    .ok());
        BudgetManagePage* page = open();
        QTRY_COMPARE(rowsOf<BudgetCategoryWidget>(page->list()).size(), 2);
        BudgetCategoryWidget* row = nullptr;
        // Finds the row by category id rather than by position, so the test does not depend on how
        // the rows are sorted.
        for (BudgetCategoryWidget* r : rowsOf<BudgetCategoryWidget>(page->list())) {
            if (r->budget().cateid == cateId)
                row = r;
        }
        QVERIFY(row);

        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() / 2));
        // NamedPages records what was opened, so the name and the arguments can be checked without
        // the bill list itself.
        QTRY_COMPARE(NamedPages::opened().size(), 1);
        const NamedPages::Opened opened = NamedPages::opened().first();
        QCOMPARE(opened.name, QString(PageNames::kBillListByCategorySheet));
        QCOMPARE(opened.args.value("withSubCategories").toBool(), withSubs);
        QCOMPARE(opened.args.value("category").value<Category>().id, std::optional<qint64>(cateId));
        QCOMPARE(opened.args.value("title").toString(), QStringLiteral("Cat %1").arg(cateId));
        QCOMPARE(opened.args.value("filter").value<DateFilter>().month, 5);
    }

    void aPeriodChangeRetitlesAndReloads()
    {
        signIn();
        // The switch below loads the whole of 2024, so that period's key is recorded too, like the
        // May key in signIn().
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(DateFilter::create(2024, -1),
                                                            BookManager::instance().currentBook()));
        BudgetManagePage* page = open();
        QVERIFY(page->state()->setFullLimit(500));
        QCOMPARE(page->state()->title(), QStringLiteral("5/2024 Budgets"));
        // Month -1 selects the whole year. The unsaved limit of 500 belongs to May and is dropped,
        // so the new period starts unedited, with an empty list and no Save button.
        page->state()->changePeriod(2024, -1);
        QVERIFY(!page->state()->isEdited());
        QTRY_VERIFY(page->state()->set().list().isEmpty());
        QCOMPARE(page->state()->title(), QStringLiteral("2024 Annual Budget"));
        QTRY_VERIFY(!page->saveButton());
    }

    // Editing is possible without an account, but saving is not: a single toast appears, the Save
    // button stays with the edit, and the server gets no request at all.
    void signedOutThereIsNoRefreshAndSaveAsksToSignIn()
    {
        BudgetManagePage* page = open(std::nullopt);
        QCOMPARE(page->state()->filter().month, 5);
        QVERIFY(!page->refreshButton());
        QVERIFY(page->state()->setFullLimit(500));
        ToastRecorder toasts;
        page->save();
        QCOMPARE(toasts.texts().size(), 1);
        QVERIFY(page->saveButton());
        QCOMPARE(m_api->server.requestCount(), 0);
    }

    void openedByNameAndByLink()
    {
        BudgetManagePage::registerPages();
        QVERIFY(GotoPages::hasOpener(GotoPage::BudgetManage));
        // Built without a window or a parent, so the test owns the widget and deletes it.
        std::unique_ptr<QWidget> built(NamedPages::build(
            PageNames::kBudgetManage,
            {{QStringLiteral("filter"), QVariant::fromValue(DateFilter::create(2023, 8))}}));
        auto* page = qobject_cast<BudgetManagePage*>(built.get());
        QVERIFY(page);
        QCOMPARE(page->state()->filter().year, 2023);
        QCOMPARE(page->state()->filter().month, 8);
        // Without a filter argument the page falls back to the current month, May on the fake
        // clock.
        std::unique_ptr<QWidget> plain(NamedPages::build(PageNames::kBudgetManage, {}));
        QCOMPARE(qobject_cast<BudgetManagePage*>(plain.get())->state()->filter().month, 5);
        // The opener is registered globally, and cleanup() resets NamedPages but not this, so it
        // is removed here.
        GotoPages::setOpener(GotoPage::BudgetManage, {});
    }
};

ZV_TEST_MAIN(TestBudgetManagePage)
#include "tst_budget_manage_page.moc"
