// The category editor against the test server's category store: what one
// and many-at-once saves post, when it asks before saving, the duplicates it
// lists, and how often it asks for the icon catalogue.
#include "core/event_bus.h"
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "server/category_list_service.h"
#include "support/api_test_fixture.h"
#include "support/fake_clock.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/category/category_icon_loader.h"
#include "ui/category/category_item_for_select.h"
#include "ui/category/manage/category_icon_grid.h"
#include "ui/category/manage/category_icon_panel.h"
#include "ui/category/manage/category_repeat_sheet.h"
#include "ui/category/manage/category_submit_page.h"
#include "ui/kit/display/readable_column.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/zv_dialog_button.h"
#include "ui/kit/zv_dialog_react.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// One user id serves the sign-in, the server's book and the categories made by stored(), so all
// three refer to the same owner.
const QString kUid = QStringLiteral("8501");
const QString kToken = QStringLiteral("tok-submit");
constexpr qint64 kBook = 77;

// The catalogue is a flat list: an entry with a "group" key opens a group, and the "name" entries
// after it belong to that group until the next header.
QJsonObject header(const QString& title)
{
    return {{QStringLiteral("group"), title}, {QStringLiteral("icon"), QString()}};
}

QJsonObject icon(const QString& name)
{
    return {{QStringLiteral("name"), name},
            {QStringLiteral("icon"), QStringLiteral("icons/%1.svg").arg(name)}};
}

/// Group "Food" of ten icons i0..i9, group "Home" of two.
QList<QJsonObject> catalogue()
{
    // tapIcons() waits for exactly ten cells in the shown group, so "Food" must stay first and
    // keep its ten icons, or every test that taps will time out.
    QList<QJsonObject> out{header(QStringLiteral("Food"))};
    for (int i = 0; i < 10; ++i)
        out << icon(QStringLiteral("i%1").arg(i));
    out << header(QStringLiteral("Home")) << icon(QStringLiteral("h0")) << icon(QStringLiteral("h1"));
    return out;
}

// The level follows from the parent: the default -1 gives level 1, while a parent id such as 5
// gives level 2.
Category stored(qint64 id, const QString& name, int kind, qint64 parent = -1)
{
    Category c(name, kind);
    c.id = id;
    c.userid = kUid;
    c.bookId = kBook;
    c.parentid = parent;
    c.level = parent > 0 ? 2 : 1;
    c.sort = 0;
    return c;
}

} // namespace

// Each test runs a real editor page inside a PageNavigator, with its requests going to a test
// server. Qt Test calls init() and cleanup() around every data row, so server, database and window
// start fresh each time, and request counts cover a single row. A typical test fills Args, calls
// open(), drives the widgets, calls save(), and then checks the recorded requests, the toasts and
// the navigator's depth.
class TestCategorySubmitPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<ApiTestFixture> m_api;
    std::unique_ptr<CategoryListService> m_service;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<QWidget> m_window;
    // Not owned: it is a child of m_window and dies with it, so the pointer is valid only between
    // open() and cleanup().
    PageNavigator* m_navigator = nullptr;

    // Builds a new window for the page and, by default, waits until the catalogue has loaded. Pass
    // false when loading is meant to fail, or the wait runs to its full timeout.
    CategorySubmitPage* open(CategorySubmitState::Args args, bool waitForIcons = true)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 800);
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // The plain QWidget is the root page. That is why the tests read depth 2 as "editor still
        // open" and depth 1 as "editor closed".
        m_navigator = new PageNavigator(new QWidget, m_window.get());
        layout->addWidget(m_navigator);
        m_window->show();
        auto* page = BasePage::create<CategorySubmitPage>(std::move(args));
        m_navigator->push(page);
        // A timeout here only prints a warning, since this function has to return a page; the
        // checks of the calling test then decide the result.
        if (waitForIcons && !QTest::qWaitFor([page] {
                return page->state()->iconStatus() == CategorySubmitState::IconStatus::Loaded;
            }))
            qWarning("the catalogue did not load");
        return page;
    }

    /// Taps the icon cells of the shown group, by their place.
    static void tapIcons(CategorySubmitPage* page, int count)
    {
        // The cells are looked up again on every pass, because a tap may rebuild the grid and
        // leave earlier cell pointers stale. Places count from 0, so a count of 3 taps i0, i1 and
        // i2. A failed check returns from this helper alone and the caller runs on, with the test
        // already marked as failed.
        for (int i = 0; i < count; ++i) {
            QTRY_COMPARE(page->iconPanel()->grid()->cells().size(), 10);
            auto* cell = qobject_cast<CategoryItemForSelect*>(page->iconPanel()->grid()->cells().at(i));
            QVERIFY(cell);
            cell->tap();
            // Lets work queued by the tap run before the next pass reads the grid.
            QCoreApplication::processEvents();
        }
    }

    // Null both when no overlay is open and when the top one holds something other than a
    // ZVDialogReact, so tests can poll it for a dialog's appearance as well as its closing.
    ZVDialogReact* dialog() const
    {
        ModalOverlay* top = ModalOverlay::topOf(m_window.get());
        return top ? top->findChild<ZVDialogReact*>() : nullptr;
    }

    // The action is the last part of the path: "submitv2" for one category, "submitmultiple" for
    // many, "iconlist" for the catalogue. The list holds what has arrived so far, so a check for a
    // request needs a QTRY macro and a check for none needs a wait first.
    QList<ServerRequest> posts(const QString& action) const
    {
        return m_api->server.requestsTo(QStringLiteral("category/") + action);
    }

private Q_SLOTS:
    // The tests compare toasts, titles and dialog texts with Chinese literals, so this language
    // must be loaded before any page is built.
    void initTestCase() { QVERIFY(S::load(AppLocale(QStringLiteral("zh")))); }
    void init()
    {
        // The order matters: the service is built on the fixture's server, so the fixture has to
        // exist and be started first. cleanup() takes everything down in the reverse order.
        m_clock = std::make_unique<FakeClock>(1'750'000'000'000);
        m_api = std::make_unique<ApiTestFixture>();
        QVERIFY(m_api->started);
        m_service = std::make_unique<CategoryListService>(m_api->server);
        m_service->setIcons(catalogue());
        m_db = std::make_unique<TempDatabase>(QStringLiteral("categorysubmit"));
        // The bus is shared by the whole process, so listeners must not carry over from one test
        // to the next.
        EventBus::eventBus().clear();
        m_api->signIn(kUid, kToken);
        // The book starts with a single income category, id 5 "Salary". The edit and add rows use
        // it as their category or parent, and the refused save collides with its name.
        m_service->setBook(kUid, kBook,
                           {CategoryListService::category(5, QStringLiteral("Salary"), 1, kBook)});
        // The tips were seen already; the test of the tips turns this off.
        KV::saveUserBool(CategorySubmitPage::kTipsShownKey, true);
    }
    void cleanup()
    {
        // The window goes first, so the page is destroyed while the database, server and clock it
        // works with still exist.
        m_window.reset();
        // Also drops the listener of oneSavePostsItsFields(), which holds a reference to a local
        // that is gone by now.
        EventBus::eventBus().clear();
        m_db.reset();
        m_service.reset();
        m_api.reset();
        m_clock.reset();
    }

    void manyAtOnceAsksFromEight_data()
    {
        // Seven and eight lie on either side of the limit, so moving it by one in either direction
        // fails a row.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("asks");
        QTest::newRow("seven save at once") << 7 << false;
        QTest::newRow("eight ask first") << 8 << true;
    }
    void manyAtOnceAsksFromEight()
    {
        QFETCH(int, chosen);
        QFETCH(bool, asks);
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args);
        page->multipleSwitch()->toggle();
        QVERIFY(page->state()->isMultiple());
        // With many at once there is no single name to type, so the name row is hidden.
        QVERIFY(page->nameRow()->isHidden());
        tapIcons(page, chosen);
        QCOMPARE(page->state()->chosen().size(), chosen);
        page->save();
        // Only the row of eight gets here, which is why the message can carry a literal 8; another
        // asking row would need its own text.
        if (asks) {
            QTRY_VERIFY(dialog());
            QCOMPARE(dialog()->messageLabel()->text(), QStringLiteral("确定要添加选中的 8 个分类吗？"));
            // Checked while the dialog is still open: nothing may be sent before the user
            // confirms.
            QCOMPARE(posts(QStringLiteral("submitmultiple")).size(), 0);
            dialog()->confirmButton()->click();
        }
        // Both rows meet here: however many icons were chosen, there is one request for the whole
        // set.
        QTRY_COMPARE(posts(QStringLiteral("submitmultiple")).size(), 1);
        const ServerRequest sent = posts(QStringLiteral("submitmultiple")).first();
        // For this action "v" is a JSON array packed into a form field, with one entry per chosen
        // icon.
        const QJsonArray v = QJsonDocument::fromJson(sent.field(QStringLiteral("v")).toUtf8()).array();
        QCOMPARE(v.size(), chosen);
        for (const QJsonValue& entry : v)
            QVERIFY(!entry.toObject().contains(QStringLiteral("groupname")));
        QCOMPARE(sent.field(QStringLiteral("bookid")), QString::number(kBook));
        // With no parent in Args the field must be missing altogether, not sent empty or as -1.
        QVERIFY(!sent.hasField(QStringLiteral("parentid")));
        // Nothing repeated: the editor closes.
        QTRY_COMPARE(m_navigator->depth(), 1);
    }

    void repeatsKeepTheEditorAndAreListed()
    {
        // Puts i0 and i1 into the book under kind 0, the kind the editor uses when Args names
        // none, so that two of the icons tapped below already exist.
        m_service->setBook(kUid, kBook,
                           {CategoryListService::category(11, QStringLiteral("i0"), 0, kBook),
                            CategoryListService::category(12, QStringLiteral("i1"), 0, kBook)});
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args);
        page->multipleSwitch()->toggle();
        tapIcons(page, 3);
        page->save();
        // The sheet opens only after the server has replied, hence the polling. The first half of
        // the condition guards the second against a null overlay.
        QTRY_VERIFY(ModalOverlay::topOf(m_window.get()) &&
                    ModalOverlay::topOf(m_window.get())->findChild<CategoryRepeatSheet*>());
        auto* sheet = ModalOverlay::topOf(m_window.get())->findChild<CategoryRepeatSheet*>();
        // Three icons were tapped, i0, i1 and i2; the store already had the first two, so the
        // sheet lists two and leaves out i2.
        QCOMPARE(sheet->grid()->cells().size(), 2);
        QStringList names;
        for (QWidget* cell : sheet->grid()->cells())
            names << qobject_cast<CategoryItemForSelect*>(cell)->shownName();
        QCOMPARE(names, (QStringList{QStringLiteral("i0"), QStringLiteral("i1")}));
        QCOMPARE(m_navigator->depth(), 2);
        // The choice is emptied although the editor stays open, so another save does not send the
        // same icons again.
        QVERIFY(page->state()->chosen().isEmpty());
        QCOMPARE(posts(QStringLiteral("submitmultiple")).size(), 1);
    }

    void nothingChosenToastsAndSendsNothing()
    {
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args);
        page->multipleSwitch()->toggle();
        page->save();
        // Read without waiting, so the toast has to be raised within save() itself.
        QCOMPARE(m_api->toasts.texts().last(), QStringLiteral("请选择要添加的分类"));
        // Gives a stray request time to reach the server; without the pause the count of zero
        // would prove little.
        QTest::qWait(50);
        QCOMPARE(posts(QStringLiteral("submitmultiple")).size(), 0);
    }

    void oneSavePostsItsFields_data()
    {
        // "edit" picks the entry into the page and also decides which fields the request carries:
        // "did" when editing, "parentid" when adding.
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("toast");
        QTest::newRow("adding under an income parent")
            << false << QStringLiteral("添加二级分类") << QStringLiteral("添加成功");
        QTest::newRow("editing an income category")
            << true << QStringLiteral("修改分类") << QStringLiteral("修改成功");
    }
    void oneSavePostsItsFields()
    {
        QFETCH(bool, edit);
        QFETCH(QString, title);
        QFETCH(QString, toast);
        QList<QVariant> updates;
        // The listener writes to a local by reference, so it must not outlive this test; cleanup()
        // clears the bus.
        EventBus::eventBus().addListener(QStringLiteral("category.update"),
                                         [&updates](const QVariant& v) { updates << v; });
        CategorySubmitState::Args args;
        // Both entries leave the kind out (0): the category's own type wins.
        if (edit)
            args.category = stored(5, QStringLiteral("Salary"), Category::kTypeIncome);
        else
            args.parent = stored(5, QStringLiteral("Salary"), Category::kTypeIncome);
        // Args has no bookId here; the category made by stored() carries kBook itself.
        CategorySubmitPage* page = open(args);
        QCOMPARE(page->title(), title);
        // An edited category cannot become many, so the switch is not created and multipleSwitch()
        // returns null; other code must not toggle it in that case.
        QCOMPARE(page->multipleSwitch() == nullptr, edit);
        tapIcons(page, 1);
        // Choosing an icon names a new category after it and keeps an edited one's name.
        QCOMPARE(page->nameField()->text(), edit ? QStringLiteral("Salary") : QStringLiteral("i0"));
        // Replaces the name in both rows, so one set of expected fields fits adding and editing,
        // and the new name does not collide with "Salary".
        page->nameField()->setText(QStringLiteral("Bonus"));
        page->save();
        QTRY_COMPARE(posts(QStringLiteral("submitv2")).size(), 1);
        const ServerRequest sent = posts(QStringLiteral("submitv2")).first();
        // Args left the kind at 0, so a "1" here can only come from the category or parent passed
        // in.
        QCOMPARE(sent.field(QStringLiteral("t")), QStringLiteral("1"));
        // In this action "v" is the plain name, unlike the JSON array of "submitmultiple".
        QCOMPARE(sent.field(QStringLiteral("v")), QStringLiteral("Bonus"));
        QCOMPARE(sent.field(QStringLiteral("icon")), QStringLiteral("icons/i0.svg"));
        QCOMPARE(sent.hasField(QStringLiteral("did")), edit);
        QCOMPARE(sent.hasField(QStringLiteral("parentid")), !edit);
        QTRY_COMPARE(m_navigator->depth(), 1);
        QVERIFY(m_api->toasts.texts().contains(toast));
        // Compares the whole list, so a second event for the same save would fail as much as a
        // missing one.
        QCOMPARE(updates, QList<QVariant>{1});
    }

    void aBlankNameToastsAndSendsNothing()
    {
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args);
        // The field is not empty, only blank, so a test for an empty string alone would let these
        // spaces through.
        QTest::keyClicks(page->nameField(), QStringLiteral("   "));
        page->save();
        QCOMPARE(m_api->toasts.texts().last(), QStringLiteral("请输入分类名称"));
        // The field keeps at most twenty characters.
        page->nameField()->clear();
        // Twenty-five characters are typed as key events, and the last five are dropped.
        QTest::keyClicks(page->nameField(), QString(25, QLatin1Char('x')));
        QCOMPARE(page->nameField()->text().size(), 20);
        QTest::qWait(50);
        QCOMPARE(posts(QStringLiteral("submitv2")).size(), 0);
        QCOMPARE(m_navigator->depth(), 2);
    }

    void aRefusedSaveKeepsTheInput()
    {
        // The store refuses a second "Salary" among the income categories.
        CategorySubmitState::Args args;
        args.bookId = kBook;
        // There is no category or parent to take the kind from, so it is set here; under kind 0
        // the name would not clash with the income category "Salary".
        args.kind = Category::kTypeIncome;
        CategorySubmitPage* page = open(args);
        page->nameField()->setText(QStringLiteral("Salary"));
        page->save();
        // The page does send the request, so the refusal comes from the server. The pause after it
        // leaves time for the reply to be handled before the page is checked for having stayed
        // open.
        QTRY_COMPARE(posts(QStringLiteral("submitv2")).size(), 1);
        QTest::qWait(100);
        QCOMPARE(m_navigator->depth(), 2);
        QCOMPARE(page->nameField()->text(), QStringLiteral("Salary"));
    }

    void aFailingCatalogueIsAskedOnceAndOffersARetry()
    {
        // Must be set before open(), since the page asks for the catalogue on its own.
        m_service->failWith(500);
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args, false);
        QTRY_COMPARE(page->state()->iconStatus(), CategorySubmitState::IconStatus::Failed);
        // Resizes and toggles give the page repeated reasons to lay itself out again. The five
        // waits add up to about one kDelayMs and the wait after the loop exceeds another, so a
        // second delayed request would have time to show up.
        for (int i = 0; i < 5; ++i) {
            m_window->resize(1000 + i * 40, 800);
            page->multipleSwitch()->toggle();
            QTest::qWait(CategoryIconLoader::kDelayMs / 5);
        }
        QTest::qWait(CategoryIconLoader::kDelayMs + 50);
        QCOMPARE(posts(QStringLiteral("iconlist")).size(), 1);
        QVERIFY(page->iconPanel()->retryButton()->isVisible());
        // Checked with the retry button: after a failure the button takes over and the icon header
        // is hidden.
        QVERIFY(!page->iconHeader()->isVisible());
        // Lets the server answer again; the retry then adds exactly one request, taking the count
        // from 1 to 2.
        m_service->failWith(0);
        page->iconPanel()->retryButton()->click();
        QTRY_COMPARE(page->state()->iconStatus(), CategorySubmitState::IconStatus::Loaded);
        QCOMPARE(posts(QStringLiteral("iconlist")).size(), 2);
        // The panel rebuilds on the turn after the state changes.
        QTRY_COMPARE(page->iconPanel()->groupList()->count(), 2);
    }

    void theTipsShowOnce()
    {
        // Undoes the flag set in init(), and must come before the switch is first turned on.
        KV::saveUserBool(CategorySubmitPage::kTipsShownKey, false);
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args);
        page->multipleSwitch()->toggle();
        QTRY_VERIFY(dialog());
        // The mode is already on while the tips are showing; they explain it and do not ask for
        // permission, so there is no cancel button either.
        QVERIFY(page->state()->isMultiple());
        QVERIFY(!dialog()->cancelButton());
        QCOMPARE(dialog()->confirmButton()->text(), S::common_i_see());
        dialog()->confirmButton()->click();
        QTRY_VERIFY(!dialog());
        QVERIFY(KV::getUserBool(CategorySubmitPage::kTipsShownKey));
        // Off and on again: the second toggle repeats the step that opened the tips, and this time
        // the saved flag keeps them closed.
        page->multipleSwitch()->toggle();
        page->multipleSwitch()->toggle();
        QTest::qWait(50);
        QVERIFY(!dialog());
        QVERIFY(page->state()->isMultiple());
    }

    void aWideWindowKeepsTheFormAndIconsInAReadableColumn_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("columns");
        // shapeFor() gives six columns for a 1280x800 window, as theGridFollowsTheWindow() shows.
        // Four are expected here because the grid is shaped by the narrower column it sits in.
        QTest::newRow("desktop") << QSize(1280, 800) << 4;
        QTest::newRow("phone") << QSize(400, 860) << 4;
    }
    void aWideWindowKeepsTheFormAndIconsInAReadableColumn()
    {
        QFETCH(QSize, window);
        QFETCH(int, columns);
        CategorySubmitState::Args args;
        args.bookId = kBook;
        CategorySubmitPage* page = open(args);
        m_window->resize(window);
        // Brings widgets with different parents into the page's coordinates, so their edges can be
        // compared.
        const auto inPage = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint()), w->size()); };
        const int column = std::min(window.width(), ReadableColumn::kWidth);
        // The icon grid and the rows above it keep to one centred column.
        QTRY_VERIFY(page->iconPanel()->width() <= column && page->iconPanel()->width() >= column - 24);
        const QRect panel = inPage(page->iconPanel());
        // The tolerance covers integer rounding: a panel filling a page 400 wide spans 0 to 399,
        // so its centre is 199 while half the width is 200.
        QVERIFY2(std::abs(panel.center().x() - page->width() / 2) <= 1, qPrintable(QString::number(panel.center().x())));
        QCOMPARE(inPage(page->nameField()->parentWidget()).left(), panel.left());
        // The grid takes the column's shape, not the window's.
        QTRY_COMPARE(page->iconPanel()->grid()->columns(), columns);
    }

    // Calls the static shapeFor() directly, with no page or window. The two 400x860 rows differ
    // only in orientation and must give the same shape.
    void theGridFollowsTheWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("iconSize");
        QTest::newRow("small phone") << QSizeF(360, 740) << 3 << 1.3 << 34;
        QTest::newRow("desktop") << QSizeF(1280, 800) << 6 << 2.0 << 42;
        QTest::newRow("portrait tablet") << QSizeF(820, 1180) << 4 << 1.5 << 42;
        QTest::newRow("phone") << QSizeF(400, 860) << 4 << 0.85 << 34;
        QTest::newRow("landscape phone") << QSizeF(860, 400) << 4 << 0.85 << 34;
    }
    void theGridFollowsTheWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(int, columns);
        QFETCH(double, ratio);
        QFETCH(int, iconSize);
        const CategoryIconPanel::Shape shape = CategoryIconPanel::shapeFor(window);
        QCOMPARE(shape.columns, columns);
        QCOMPARE(shape.ratio, ratio);
        QCOMPARE(shape.iconSize, iconSize);
    }
};

// The class with Q_OBJECT lives in this .cpp, so its generated moc file has to be included after
// it.
ZV_TEST_MAIN(TestCategorySubmitPage)
#include "tst_category_submit_page.moc"
