/*
 * Registers six screenshot cases for the category management page. hostManagePage switches the
 * user hook, stores the default category tree for one book and opens the page on a chosen tab, for
 * that book or for one that has no rows. The fill functions first wait through shownList until the
 * visible list is loaded and at rest, then open a card, a menu or the guide. The hook stays
 * switched until the window is destroyed, because the page goes on reading as that user.
 */
#include "core/core_hooks.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "model/book.h"
#include "model/category.h"
#include "model/read_result.h"
#include "net/image/network_image_cache.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "server/default_categories.h"
#include "server/default_icons.h"
#include "ui/category/base_presenter.h"
#include "ui/category/category_manage_page.h"
#include "ui/category/manage/cate_manage_actions.h"
#include "ui/category/manage/cate_manage_page_view.h"
#include "ui/category/manage/cate_manage_single_page.h"
#include "ui/category/manage/cate_manage_single_state.h"

#include <QJsonArray>
#include <QTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kManageUser = QStringLiteral("shot-category-manage");
// Where the local service would serve its icons; the cache is seeded, so nothing is fetched.
const QString kManageIconBase = QStringLiteral("http://127.0.0.1:9/");
constexpr qint64 kManageBook = 4300;
/// A book without categories of either kind.
constexpr qint64 kEmptyBook = 4301;

bool manageZh(const ScreenshotContext& context)
{
    return context.language.startsWith(QLatin1String("zh"));
}

/// The local service's default tree in the book, fetched "just now", its
/// icons in the image cache.
void seedManageBook(bool zh)
{
    for (const QString& name : DefaultIcons::names())
        NetworkImageCache::instance().putBytes(kManageIconBase + DefaultIcons::path(name),
                                               DefaultIcons::svg(name));
    QList<Category> spending;
    QList<Category> income;
    // Takes the object by value and returns the changed copy, with the icon turned into a cache
    // address and the row assigned to this book and user. The base is put in front
    // unconditionally, so it expects relative icon paths. The book id is written as a string.
    const auto place = [](QJsonObject json) {
        json.insert(QStringLiteral("icon"), kManageIconBase + json.value(QStringLiteral("icon")).toString());
        json.insert(QStringLiteral("bookid"), QString::number(kManageBook));
        json.insert(QStringLiteral("userid"), kManageUser);
        return json;
    };
    for (QJsonObject json : DefaultCategories::tree(zh)) {
        // place changes only the object it is given and does not reach into nested rows. So each
        // child is placed by itself, and the rebuilt array replaces the old one before parsing.
        QJsonArray subs;
        for (const QJsonValue& v : json.value(QStringLiteral("sublist")).toArray())
            subs.append(place(v.toObject()));
        json = place(json);
        json.insert(QStringLiteral("sublist"), subs);
        const ReadResult<Category> read = Category::fromJson(json);
        // A category that cannot be read is skipped together with its children.
        if (!read.ok() || !read.hasValue())
            continue;
        (read->type == Category::kTypeSpend ? spending : income).append(*read);
    }
    // The two kinds are saved separately. If saving the spending rows fails, the || stops there
    // and the income rows are not saved either; the case then goes on with a warning.
    const BasePresenter presenter;
    if (!presenter.saveList(spending, Category::kTypeSpend, true) ||
        !presenter.saveList(income, Category::kTypeIncome, true))
        qWarning("screenshot categories not stored");
    // The empty book is stamped as well, though nothing was stored for it. That way it counts as
    // freshly fetched and stays empty instead of asking the server for rows.
    for (const qint64 book : {kManageBook, kEmptyBook}) {
        recordExpire(KVKeys::getCategoryRefreshTime(book, Category::kTypeSpend));
        recordExpire(KVKeys::getCategoryRefreshTime(book, Category::kTypeIncome));
    }
}

std::unique_ptr<QWidget> hostManagePage(qint64 bookId, int firstTab, bool zh)
{
    // The hook is changed before seeding and before the page is created, so both see the case's
    // user.
    const auto previous = CoreHooks::userId;
    CoreHooks::userId = [] { return kManageUser; };
    seedManageBook(zh);
    Book book(bookId, kManageUser);
    book.name = zh ? QStringLiteral("日常账本") : QStringLiteral("Daily");
    auto window = hostPage(BasePage::create<CategoryManagePage>(book, firstTab));
    // The page reads its stamps and rows as this user while it lives.
    QObject::connect(window.get(), &QObject::destroyed, [previous] { CoreHooks::userId = previous; });
    return window;
}

CategoryManagePage* managePage(QWidget* window)
{
    return window->findChild<CategoryManagePage*>();
}

/// The shown list once it was read (and its server call, if any, ended).
CateManageSinglePage* shownList(QWidget* window)
{
    CategoryManagePage* page = managePage(window);
    if (!page)
        return nullptr;
    // Each poll looks the list up again, because the current tab can still change while the page
    // settles. It waits for the first tab to be current, its rows to be loaded, no refresh to be
    // running and the page animation to be over. A timeout only warns, and the list is returned as
    // it is.
    if (!QTest::qWaitFor([page] {
            const CateManageSinglePage* list = page->list(page->currentTab());
            return page->currentTab() == page->firstTab() && list->state()->isLoaded() &&
                   !list->state()->isRefreshing() && !page->pageView()->isAnimating();
        }))
        qWarning("the category list did not load");
    return page->list(page->currentTab());
}

/// The first top-level category with at least `subs` children; the first one when none has.
Category parentWith(const CateManageSinglePage* list, int subs)
{
    // With child counts 0, 1 and 3, asking for 2 returns the third category. On an empty list,
    // value(0) below gives a default-constructed one, so callers that need children must check the
    // result.
    for (const Category& category : list->state()->cateList()) {
        if (category.getSubListCount() >= subs)
            return category;
    }
    return list->state()->cateList().value(0);
}

std::unique_ptr<QWidget> buildSpend(const ScreenshotContext& context)
{
    return hostManagePage(kManageBook, CategoryManagePage::kSpendTab, manageZh(context));
}

std::unique_ptr<QWidget> buildIncome(const ScreenshotContext& context)
{
    return hostManagePage(kManageBook, CategoryManagePage::kIncomeTab, manageZh(context));
}

std::unique_ptr<QWidget> buildEmpty(const ScreenshotContext& context)
{
    return hostManagePage(kEmptyBook, CategoryManagePage::kSpendTab, manageZh(context));
}

/// The first card with children is opened to its grid.
void expandFirst(QWidget* window, const ScreenshotContext&)
{
    CateManageSinglePage* list = shownList(window);
    QVERIFY(list);
    // Without this check an empty list would hand a default category to toggleExpanded.
    QVERIFY(!list->state()->cateList().isEmpty());
    // The id is optional, and -1 stands in when it is missing.
    list->state()->toggleExpanded(parentWith(list, 1).id.value_or(-1));
    QTest::qWait(400);
}

void settleEmpty(QWidget* window, const ScreenshotContext&)
{
    // No rows are expected here, so it only checks that the list page exists.
    QVERIFY(shownList(window));
    QTest::qWait(200);
}

void parentOptions(QWidget* window, const ScreenshotContext&)
{
    CateManageSinglePage* list = shownList(window);
    QVERIFY(list);
    list->actions()->onParentOption(list->state()->cateList().value(0));
    QTest::qWait(400);
}

void childOptions(QWidget* window, const ScreenshotContext&)
{
    CateManageSinglePage* list = shownList(window);
    QVERIFY(list);
    const Category parent = parentWith(list, 2);
    // parentWith falls back to the first category when none has two children, so the count is
    // checked again before subList->first() is used.
    QVERIFY(parent.getSubListCount() >= 2);
    // The parent is opened first, so its children are visible behind the options of the first one.
    list->state()->toggleExpanded(parent.id.value_or(-1));
    list->actions()->onSubOption(parent, parent.subList->first());
    QTest::qWait(400);
}

void guide(QWidget* window, const ScreenshotContext&)
{
    QVERIFY(shownList(window));
    // managePage cannot be null here: shownList returns null without a page, and the check above
    // would have left the function.
    managePage(window)->showGuide();
    QTest::qWait(400);
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("category_manage_spend"), buildSpend, expandFirst});
ZV_SCREENSHOT_CASE({QStringLiteral("category_manage_income"), buildIncome, expandFirst});
ZV_SCREENSHOT_CASE({QStringLiteral("category_manage_empty"), buildEmpty, settleEmpty});
ZV_SCREENSHOT_CASE({QStringLiteral("category_manage_parent_options"), buildSpend, parentOptions});
ZV_SCREENSHOT_CASE({QStringLiteral("category_manage_child_options"), buildSpend, childOptions});
// Uses the income page, while the two options cases above use the spending page.
ZV_SCREENSHOT_CASE({QStringLiteral("category_manage_guide"), buildIncome, guide});
