/*
 * Registers seven screenshot cases for adding, editing, sorting and deleting categories. A build
 * function seeds the image cache, and where needed the icon catalogue or the category tree, then
 * creates the page while CoreHooks::userId answers with the case's user. A fill function then
 * finds that page in the window and drives its state to the moment to be pictured. The user hook
 * is shared global state, so it is put back when the window is destroyed.
 */
#include "core/core_hooks.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "db/category_icon_dao.h"
#include "model/category_icon.h"
#include "net/image/network_image_cache.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "server/default_catalogues.h"
#include "server/default_icons.h"
#include "ui/category/base_presenter.h"
#include "ui/category/category_icon_loader.h"
#include "ui/category/manage/cate_sort_page.h"
#include "ui/category/manage/cate_sort_state.h"
#include "ui/category/manage/category_delete_check_page.h"
#include "ui/category/manage/category_repeat_sheet.h"
#include "ui/category/manage/category_submit_page.h"
#include "ui/kit/show_sheet.h"

#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kEditorUser = QStringLiteral("shot-category-editor");
// Where the local service would serve its icons; the cache is seeded, so nothing is fetched.
const QString kEditorIconBase = QStringLiteral("http://127.0.0.1:9/");
constexpr qint64 kEditorBook = 4100;

bool isZh(const ScreenshotContext& context)
{
    return context.language.startsWith(QLatin1String("zh"));
}

/// Signs the case's user in for the window's lifetime.
void actAsUser(QWidget* window)
{
    // Saves whatever hook is in place at the time of the call, so the caller must have restored
    // the real one first. The copy lives in the lambda and is put back when the window goes away.
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kEditorUser; };
    QObject::connect(window, &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
}

/// The local service's icon catalogue in the table, fetched "just now",
/// its pictures in the image cache.
void seedCatalogue(bool zh)
{
    // Pictures are stored under the base address plus the icon's path, the same string that the
    // rows below and editorCategory put in their icon field. If the two differed, the lookup would
    // miss the seeded bytes.
    for (const QString& name : DefaultIcons::names())
        NetworkImageCache::instance().putBytes(kEditorIconBase + DefaultIcons::path(name),
                                               DefaultIcons::svg(name));
    QList<CategoryIcon> icons;
    for (QJsonObject json : DefaultCatalogues::categoryIcons(zh)) {
        const QString icon = json.value(QStringLiteral("icon")).toString();
        // Only relative icon paths get the base address. Empty ones stay empty, and ones that
        // already start with http are left as they are.
        if (!icon.isEmpty() && !icon.startsWith(QLatin1String("http")))
            json.insert(QStringLiteral("icon"), kEditorIconBase + icon);
        const ReadResult<CategoryIcon> read = CategoryIcon::fromJson(json);
        // Entries that fail to parse or yield no value are left out of the catalogue without a
        // message.
        if (read.ok() && read.hasValue())
            icons << *read;
    }
    // On failure QVERIFY returns from this function only: the stamp below is not written, and the
    // caller carries on to create the page.
    QVERIFY(CategoryIconDao().saveNewList(icons).ok());
    recordExpire(CategoryIconLoader::kStampKey);
}

Category editorCategory(qint64 id, const QString& name, int sort, const QString& icon, qint64 parent = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    c.userid = kEditorUser;
    c.bookId = kEditorBook;
    c.parentid = parent;
    c.level = parent > 0 ? 2 : 1;
    c.sort = sort;
    // With an empty icon name the field keeps its default instead of becoming a bare base address.
    if (!icon.isEmpty())
        c.icon = kEditorIconBase + DefaultIcons::path(icon);
    return c;
}

Category food(bool zh)
{
    return editorCategory(4101, zh ? QStringLiteral("餐饮") : QStringLiteral("Food"), 0,
                          QStringLiteral("food"));
}

// Returns null when the window holds no editor page, which callers check with QVERIFY. If the
// catalogue does not reach Loaded within the default five seconds of qWaitFor, it only warns and
// still returns the page, so the groups may then be empty.
CategorySubmitPage* waitForEditor(QWidget* window)
{
    auto* page = window->findChild<CategorySubmitPage*>();
    if (!page)
        return nullptr;
    if (!QTest::qWaitFor(
            [page] { return page->state()->iconStatus() == CategorySubmitState::IconStatus::Loaded; }))
        qWarning("the catalogue did not load");
    QTest::qWait(20);
    return page;
}

// Switches the user before seeding and page creation, so that both run as the case's user.
std::unique_ptr<QWidget> hostEditor(CategorySubmitState::Args args, bool zh)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kEditorUser; };
    seedCatalogue(zh);
    auto window = hostPage(BasePage::create<CategorySubmitPage>(std::move(args)));
    // The real hook goes back before actAsUser is called, because that function saves the current
    // one. Without this line it would save the case's user and leave it in place after the window
    // is gone.
    CoreHooks::userId = previous;
    actAsUser(window.get());
    return window;
}

std::unique_ptr<QWidget> buildAddTop(const ScreenshotContext& context)
{
    CategorySubmitState::Args args;
    // With neither a parent nor a category in the arguments, the editor opens for a new top-level
    // category.
    args.bookId = kEditorBook;
    return hostEditor(args, isZh(context));
}

/// A top-level category being added: the first icon chosen names it.
void fillAddTop(QWidget* window, const ScreenshotContext&)
{
    CategorySubmitPage* page = waitForEditor(window);
    QVERIFY(page);
    const QList<CategoryIconGroup>& groups = page->state()->groups();
    QVERIFY(!groups.isEmpty());
    // Index 0 goes with the first icon of the first group; the check above keeps first() from
    // being called on an empty list.
    page->state()->tapIcon(groups.first().icons.first(), 0);
    QTest::qWait(20);
}

std::unique_ptr<QWidget> buildAddSubMultiple(const ScreenshotContext& context)
{
    CategorySubmitState::Args args;
    // Setting a parent makes this an addition below Food. The book is not set in the arguments
    // here, but the parent carries kEditorBook.
    args.parent = food(isZh(context));
    return hostEditor(args, isZh(context));
}

/// Sub-categories of "Food" added many at once, three icons chosen.
void fillAddSubMultiple(QWidget* window, const ScreenshotContext&)
{
    CategorySubmitPage* page = waitForEditor(window);
    QVERIFY(page);
    // Multiple mode is switched on before the first tap, so that each tap is handled in that mode.
    page->state()->setMultiple(true);
    const QList<CategoryIcon>& icons = page->state()->groups().first().icons;
    // The count is capped by the size of the group: with two icons only two are tapped, and at(i)
    // stays in range.
    for (int i = 0; i < std::min<int>(3, int(icons.size())); ++i)
        page->state()->tapIcon(icons.at(i), i);
    // The switch slides to its new place.
    QTest::qWait(400);
}

std::unique_ptr<QWidget> buildEdit(const ScreenshotContext& context)
{
    CategorySubmitState::Args args;
    // Passing an existing category, with its id 4101, opens the editor for changing it instead of
    // adding one.
    args.category = food(isZh(context));
    return hostEditor(args, isZh(context));
}

void fillEdit(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(waitForEditor(window));
}

/// The duplicates of a multiple save over the editor.
void fillRepeats(QWidget* window, const ScreenshotContext& context)
{
    CategorySubmitPage* page = waitForEditor(window);
    QVERIFY(page);
    page->state()->setMultiple(true);
    // The duplicates are not the outcome of a real save: up to five icons of the first group are
    // copied from the catalogue and handed to the sheet. The lambda holds its own copy of the
    // list, so it does not depend on this function's locals.
    QList<CategoryIcon> repeats;
    const QList<CategoryIcon>& icons = page->state()->groups().first().icons;
    for (int i = 0; i < std::min<int>(5, int(icons.size())); ++i)
        repeats << icons.at(i);
    Q_UNUSED(context)
    openSheet(page, [repeats](QWidget*) { return new CategoryRepeatSheet(repeats); });
    QTest::qWait(400);
}

void seedTree(bool zh)
{
    const QStringList names =
        zh ? QStringList{"餐饮", "交通", "购物", "居家", "娱乐 · 电影与演出门票"}
           : QStringList{"Food", "Transport", "Shopping", "Home", "Fun · films and concert tickets"};
    // Runs parallel to the names above, one icon for each of the five, because the loop reads both
    // lists at the same index.
    const QStringList icons{"food", "transport", "shopping", "home", "fun"};
    QList<Category> tree;
    for (int i = 0; i < names.size(); ++i) {
        Category c = editorCategory(4101 + i, names.at(i), i, icons.at(i));
        // Sets a list that is present but empty, which differs from having no sub-list; the first
        // category's list is then replaced by one holding Lunch.
        c.subList = QList<Category>{};
        tree << c;
    }
    tree.first().subList = QList<Category>{editorCategory(
        4201, zh ? QStringLiteral("午餐") : QStringLiteral("Lunch"), 0, QStringLiteral("food"), 4101)};
    QVERIFY(BasePresenter().saveList(tree, Category::kTypeSpend, true));
    // Reached only after a successful save, so a failed one is not marked as freshly fetched.
    recordExpire(KVKeys::getCategoryRefreshTime(kEditorBook, Category::kTypeSpend));
}

std::unique_ptr<QWidget> buildSort(const ScreenshotContext& context)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kEditorUser; };
    // This page needs the pictures but not the icon catalogue, so only the image cache is filled,
    // under the same addresses that editorCategory writes.
    for (const QString& name : DefaultIcons::names())
        NetworkImageCache::instance().putBytes(kEditorIconBase + DefaultIcons::path(name),
                                               DefaultIcons::svg(name));
    seedTree(isZh(context));
    auto window = hostPage(BasePage::create<CateSortPage>(kEditorBook, Category::kTypeSpend));
    CoreHooks::userId = previous;
    actAsUser(window.get());
    return window;
}

/// The sort page after the last category was dragged to the top.
void fillSort(QWidget* window, const ScreenshotContext&)
{
    auto* page = window->findChild<CateSortPage*>();
    QVERIFY(page);
    // The rows are loaded before the move, since the positions refer to them. seedTree stores five
    // categories, so 4 is the last one, "Fun", and 0 is the top.
    page->state()->load();
    page->state()->onSortChanged(4, 0);
    QTest::qWait(20);
}

std::unique_ptr<QWidget> buildDeleteCheck(const ScreenshotContext& context)
{
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kEditorUser; };
    for (const QString& name : DefaultIcons::names())
        NetworkImageCache::instance().putBytes(kEditorIconBase + DefaultIcons::path(name),
                                               DefaultIcons::svg(name));
    // The category and the check's result are passed in directly, so the case stores no category
    // rows beforehand.
    auto window = hostPage(
        BasePage::create<CategoryDeleteCheckPage>(food(isZh(context)), DeleteCategoryCheckResult{2, 4}));
    CoreHooks::userId = previous;
    actAsUser(window.get());
    return window;
}

/// After 午餐 of another book was chosen: the book line and the button.
void fillDeleteCheckChosen(QWidget* window, const ScreenshotContext& context)
{
    auto* page = window->findChild<CategoryDeleteCheckPage*>();
    QVERIFY(page);
    // Id 4300 differs from kEditorBook (4100), which makes this another book than the one the
    // category is deleted from.
    Book travel(4300, kEditorUser);
    travel.name = isZh(context) ? QStringLiteral("旅行账本") : QStringLiteral("Travel ledger");
    page->choose(editorCategory(4201, isZh(context) ? QStringLiteral("午餐") : QStringLiteral("Lunch"), 0,
                                QStringLiteral("food"), 4101),
                 travel);
    QTest::qWait(20);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("category_submit_add_top"), buildAddTop, fillAddTop});
ZV_SCREENSHOT_CASE({QStringLiteral("category_submit_add_sub_multiple"), buildAddSubMultiple,
                    fillAddSubMultiple});
ZV_SCREENSHOT_CASE({QStringLiteral("category_submit_edit"), buildEdit, fillEdit});
// Shares its builder with the first case; the fill function alone makes the picture differ. A fill
// function looks for a certain page type, so it must be paired with a builder that creates that
// type.
ZV_SCREENSHOT_CASE({QStringLiteral("category_submit_repeats"), buildAddTop, fillRepeats});
ZV_SCREENSHOT_CASE({QStringLiteral("category_sort"), buildSort, fillSort});
ZV_SCREENSHOT_CASE({QStringLiteral("category_delete_check"), buildDeleteCheck, {}});
ZV_SCREENSHOT_CASE({QStringLiteral("category_delete_check_chosen"), buildDeleteCheck, fillDeleteCheckChosen});
