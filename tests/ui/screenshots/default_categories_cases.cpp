/*
 * Registers a picture of the bill editor showing the default categories. The builder signs in a
 * test user, seeds that user's current book with the default tree and its icons, creates the
 * editor and then resets the account. That order matters: the book is looked up after the sign-in,
 * and the categories must be stored before the page is created.
 */
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "model/category.h"
#include "model/read_result.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/image/network_image_cache.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "server/default_categories.h"
#include "server/default_icons.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/category/base_presenter.h"

#include <QJsonArray>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("10086");
// Where the local service would serve its icons; the cache is seeded, so nothing is fetched.
const QString kIconBase = QStringLiteral("http://127.0.0.1:9/");

/// The local service's default tree as a new user's book receives it, its
/// icons already in the image cache.
void seedDefaults(qint64 bookId, bool zh)
{
    // The cache key is the same base plus path that the categories carry as their icon address. If
    // the two were built differently, the icons would not be found in the cache.
    for (const QString& name : DefaultIcons::names())
        NetworkImageCache::instance().putBytes(kIconBase + DefaultIcons::path(name), DefaultIcons::svg(name));
    QList<Category> spending;
    QList<Category> income;
    for (QJsonObject json : DefaultCategories::tree(zh)) {
        // Reading a JSON array yields copies, so the changed children are gathered in a new array
        // and put back whole.
        QJsonArray subs;
        for (const QJsonValue& v : json.value(QStringLiteral("sublist")).toArray()) {
            QJsonObject sub = v.toObject();
            sub.insert(QStringLiteral("icon"), kIconBase + sub.value(QStringLiteral("icon")).toString());
            sub.insert(QStringLiteral("bookid"), QString::number(bookId));
            sub.insert(QStringLiteral("userid"), kUser);
            subs.append(sub);
        }
        json.insert(QStringLiteral("sublist"), subs);
        json.insert(QStringLiteral("icon"), kIconBase + json.value(QStringLiteral("icon")).toString());
        json.insert(QStringLiteral("bookid"), QString::number(bookId));
        json.insert(QStringLiteral("userid"), kUser);
        const ReadResult<Category> read = Category::fromJson(json);
        // An entry that cannot be read is skipped with a warning, and the rest of the tree is
        // still used.
        if (!read.ok() || !read.hasValue()) {
            qWarning("default category not readable");
            continue;
        }
        (read->type == Category::kTypeSpend ? spending : income).append(*read);
    }
    const BasePresenter presenter;
    // The income list is saved only if the spending list was, and a failure of either leads to one
    // warning, not a failed test.
    if (!presenter.saveList(spending, Category::kTypeSpend, true) ||
        !presenter.saveList(income, Category::kTypeIncome, true))
        qWarning("screenshot categories not stored");
    // Records a refresh time for both types, as if the lists had just been fetched for this book.
    recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeSpend));
    recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeIncome));
}

/// A new spending on a fresh install with the local service: its default
/// categories in the editor's grid.
std::unique_ptr<QWidget> buildEditorWithDefaults(const ScreenshotContext& context)
{
    AccountManager& account = AccountManager::instance();
    account.onPreLogin(User(kUser), QStringLiteral("token"));
    // Any language code beginning with zh selects the Chinese tree; all others get the other one.
    seedDefaults(BookManager::instance().currentBook().bookid, context.language.startsWith(QLatin1String("zh")));
    auto window = hostPage(BasePage::create<SubmitBillPage>(SubmitBillArgs{}));
    // The page already exists by now, so the sign-in can be dropped before the next case runs.
    account.resetForTest();
    return window;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("bill_editor_default_categories"), buildEditorWithDefaults, {}});
