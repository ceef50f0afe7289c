/*
 * Registers one screenshot case: the bill editor opened by a signed-in user whose categories are
 * already stored. buildEditorWithBand signs the user in, lets seedCategories write the tree and
 * its refresh stamps for the current book, creates the page, and then resets the account. That
 * order matters, because the page is to find both the user and the rows when it is built.
 */
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/category/base_presenter.h"

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("10086");

// Stamps kUser on the row, the same id that signs in, so the stored rows belong to that user.
Category node(qint64 id, const QString& name, qint64 bookId, int sort, qint64 parentId = -1)
{
    Category c(name, Category::kTypeSpend);
    c.id = id;
    c.bookId = bookId;
    c.sort = sort;
    c.userid = kUser;
    c.parentid = parentId;
    c.level = parentId > 0 ? 2 : 1;
    return c;
}

/// A spending tree of eleven categories, the first with six sub-categories,
/// fetched "just now" so the editor asks no server.
void seedCategories(qint64 bookId, bool zh)
{
    const QStringList tops = zh ? QStringList{"餐饮", "交通", "购物", "居家", "娱乐", "医疗",
                                              "教育", "通讯", "人情", "旅行", "宠物"}
                                : QStringList{"Food",     "Transport", "Shopping", "Home",   "Fun", "Health",
                                              "Learning", "Phone",     "Gifts",    "Travel", "Pets"};
    const QStringList subs = zh ? QStringList{"早餐", "午餐", "晚餐", "水果", "零食", "咖啡"}
                                : QStringList{"Breakfast", "Lunch", "Dinner", "Fruit", "Snacks", "Coffee"};
    // Top-level ids run from 9100 to 9110 and children from 9200 to 9205, so the two ranges do not
    // collide. The children name 9100 as parent, which is the first entry of the tree.
    QList<Category> tree;
    for (int i = 0; i < tops.size(); ++i)
        tree.append(node(9100 + i, tops.at(i), bookId, i));
    QList<Category> first;
    for (int i = 0; i < subs.size(); ++i)
        first.append(node(9200 + i, subs.at(i), bookId, i, 9100));
    tree.first().subList = first;
    if (!BasePresenter().saveList(tree, Category::kTypeSpend, true))
        qWarning("screenshot categories not stored");
    // Both kinds are stamped, although only spending rows are stored, so that income asks no
    // server either.
    recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeSpend));
    recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeIncome));
}

/// A new spending as a signed-in user with the expand-first setting on: the
/// first category is chosen and its band of sub-categories is open.
std::unique_ptr<QWidget> buildEditorWithBand(const ScreenshotContext& context)
{
    AccountManager& account = AccountManager::instance();
    account.onPreLogin(User(kUser), QStringLiteral("token"));
    seedCategories(BookManager::instance().currentBook().bookid,
                   context.language.startsWith(QLatin1String("zh")));
    auto window = hostPage(BasePage::create<SubmitBillPage>(SubmitBillArgs{}));
    // The account is a shared singleton, so the sign-in is undone here, once the page has been
    // built, to keep it out of later cases.
    account.resetForTest();
    return window;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("bill_editor_category_band"), buildEditorWithBand, {}});
