/*
 * Carries category changes to the server and mirrors the accepted result locally. A change first
 * asks writer() for the user, then awaits the request, and only on ec 200 touches the table and
 * sends its event. In submit, submitMultiple, reOrder and the two moves, the event goes out even
 * when the local write fails, because the server has already changed; the returned flag tells of
 * the failure. refresh replaces whole lists and records the stamps that needRefresh reads, and
 * loadSubList stays with the local table.
 */
#include "ui/category/manage_presenter.h"

#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "db/bill_dao.h"
#include "db/category_dao.h"
#include "i18n/s.h"
#include "net/api/category_api.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

namespace {

// Empty when no hook is installed or nobody is signed in. refresh uses this directly and so shows
// no toast, while the other requests go through writer().
QString categoryRequestUserId()
{
    return CoreHooks::userId ? CoreHooks::userId() : QString();
}

} // namespace

QString ManagePresenter::writer()
{
    const QString user = categoryRequestUserId();
    if (user.isEmpty())
        toast(S::login_check_not());
    return user;
}

bool ManagePresenter::needRefresh(qint64 bookId, int kind)
{
    return isExpired(KVKeys::getCategoryRefreshTime(bookId, kind), kRefreshIntervalMs);
}

QCoro::Task<ManagePresenter::Lists> ManagePresenter::refresh(qint64 bookId, int kind, bool saveSync) const
{
    Q_UNUSED(saveSync)
    const APIResult result = co_await CategoryAPI().list(categoryRequestUserId(), bookId, kind);
    // Leaving before the stamps are recorded means that a failed fetch does not count as a fresh
    // one.
    if (result.ec != 200)
        co_return Lists{};
    Lists lists;
    for (const Category& category : result.dataAs<QList<Category>>()) {
        if (category.type == Category::kTypeSpend)
            lists.first.append(category);
        else if (category.type == Category::kTypeIncome)
            lists.second.append(category);
    }
    // An empty list is not saved, since replacing with it would wipe the local rows of that kind.
    if (!lists.first.isEmpty())
        saveList(lists.first, Category::kTypeSpend, true);
    if (!lists.second.isEmpty())
        saveList(lists.second, Category::kTypeIncome, true);
    // Stamps follow the kind asked for, not the rows received: with kind -1 and a reply of
    // spending rows only, the income rows stay as they were, yet both kinds count as fetched.
    if (kind == -1) {
        recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeSpend));
        recordExpire(KVKeys::getCategoryRefreshTime(bookId, Category::kTypeIncome));
    } else {
        recordExpire(KVKeys::getCategoryRefreshTime(bookId, kind));
    }
    co_return lists;
}

QCoro::Task<bool> ManagePresenter::submit(std::optional<qint64> bookId, qint64 parentId, qint64 categoryId,
                                          const QString& name, const std::optional<QString>& icon,
                                          int kind) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return false;
    const APIResult result = co_await CategoryAPI().submit(user, bookId, parentId, categoryId, name, icon, kind);
    if (result.ec != 200)
        co_return false;
    const auto saved = result.dataAs<Category>();
    // Insert-or-replace lets one call serve both a new category and an edited one.
    const DbResult<bool> stored = CategoryDao().insertOrReplace(saved);
    if (!stored)
        qWarning().noquote() << "saved category not stored:" << stored.error();
    EventBus::eventBus().sendEvent(QStringLiteral("category.update"), saved.type);
    // True needs both a write without error and a positive answer from it; a false here can
    // therefore also mean that the server saved but the table did not.
    co_return stored && stored.value();
}

QCoro::Task<ManagePresenter::MultipleResult> ManagePresenter::submitMultiple(std::optional<qint64> bookId,
                                                                             qint64 parentId,
                                                                             const QList<CategoryIcon>& icons,
                                                                             int kind) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return MultipleResult{false, std::nullopt};
    const APIResult result = co_await CategoryAPI().submitMultiple(user, bookId, parentId, icons, kind);
    if (result.ec != 200)
        co_return MultipleResult{false, std::nullopt};
    // Stays false when the reply has no "list" array, even though the request itself succeeded.
    bool saved = false;
    const QJsonObject data = result.json.value_or(QJsonObject());
    if (data.value(QStringLiteral("list")).isArray()) {
        const DbResult<void> stored = CategoryDao().saveAll(result.dataAs<QList<Category>>());
        if (!stored)
            qWarning().noquote() << "saved categories not stored:" << stored.error();
        saved = static_cast<bool>(stored);
    }
    EventBus::eventBus().sendEvent(QStringLiteral("category.reorder"), kind);
    // No "repeats" key gives none, while an empty array gives an empty list, so callers can tell
    // the two apart. Entries that cannot be read are dropped: three entries with one unreadable
    // give two.
    std::optional<QList<CategoryIcon>> repeats;
    if (data.contains(QStringLiteral("repeats"))) {
        repeats.emplace();
        for (const QJsonValue& v : data.value(QStringLiteral("repeats")).toArray()) {
            const ReadResult<CategoryIcon> entry = CategoryIcon::fromJson(v.toObject());
            if (entry.ok() && entry.hasValue())
                repeats->append(*entry);
        }
    }
    co_return MultipleResult{saved, repeats};
}

QCoro::Task<bool> ManagePresenter::deleteCategory(qint64 categoryId, qint64 newCategoryId,
                                                  std::optional<qint64> newBookId) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return false;
    const APIResult result = co_await CategoryAPI().deleteCategory(user, categoryId, newCategoryId);
    if (result.ec != 200)
        co_return false;
    const CategoryDao dao;
    // The row and the sub-category ids are read before anything is deleted: the old book is
    // compared further down, and the ids could not be looked up reliably once the parent is gone.
    const DbResult<std::optional<Category>> row = dao.findById(categoryId);
    const DbResult<QList<qint64>> subs = dao.getSubListIds(categoryId);
    const DbResult<bool> deleted = dao.deleteById(categoryId);
    // Without the local row the old book is unknown, so no bills are moved and no event is sent. A
    // failed read of the sub-categories is tolerated; only their part is then skipped.
    if (!row || !row.value() || !deleted || !deleted.value())
        co_return false;
    // The server took the sub-categories and moved their bills too.
    QList<qint64> gone{categoryId};
    if (subs) {
        // Only sub-categories whose delete returned no error join the list, so the bills of the
        // others keep their category.
        for (const qint64 sub : subs.value()) {
            if (dao.deleteById(sub))
                gone << sub;
        }
    }
    // Zero and negative ids all become -1, the value written to bills left without a category.
    const qint64 newId = newCategoryId > 0 ? newCategoryId : -1;
    // The local lookup runs only when the caller named no book and there is a replacement; if it
    // finds nothing, the bills keep their book.
    if (!newBookId && newId > 0) {
        const DbResult<std::optional<Category>> target = dao.findById(newId);
        if (target && target.value())
            newBookId = target.value()->bookId;
    }
    // The book is written only when it differs from the old one. Moving from a category in book 3
    // to one in book 5 sets both fields; within book 3 only "cateid" changes.
    QVariantMap values{{QStringLiteral("cateid"), newId}};
    if (newBookId && *newBookId != row.value()->bookId.value_or(-1))
        values.insert(QStringLiteral("bookid"), *newBookId);
    // Each deleted id gets its own update, limited to the user's rows. A failure is logged and the
    // loop goes on, so the final true does not promise that every bill was moved.
    for (const qint64 id : gone) {
        const DbResult<int> moved =
            BillDao::updateFieldsBy({QStringLiteral("cateid"), QStringLiteral("userid")}, {id, user}, values);
        if (!moved)
            qWarning().noquote() << "bills of a deleted category not moved:" << moved.error();
    }
    EventBus::eventBus().sendEvent(QStringLiteral("bill.main_refresh_local"));
    co_return true;
}

QCoro::Task<std::optional<DeleteCategoryCheckResult>> ManagePresenter::deleteCheck(qint64 categoryId) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return std::nullopt;
    const APIResult result = co_await CategoryAPI().deleteCheck(user, categoryId);
    if (result.ec != 200)
        co_return std::nullopt;
    co_return result.dataAs<DeleteCategoryCheckResult>();
}

QCoro::Task<bool> ManagePresenter::reOrder(QList<Category> categories, int kind, bool clearFirst) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return false;
    QJsonArray ids;
    // The list is the method's own copy, so numbering it leaves the caller's list alone. Ids 7, 3,
    // 9 get sort 0, 1, 2 and are sent as [7,3,9], which keeps the server's order and the stored
    // one in step.
    for (int i = 0; i < categories.size(); ++i) {
        categories[i].sort = i;
        ids.append(categories.at(i).id.value_or(-1));
    }
    const APIResult result =
        co_await CategoryAPI().reorder(user, QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact)));
    if (result.ec != 200)
        co_return false;
    const bool saved = saveList(categories, kind, clearFirst);
    EventBus::eventBus().sendEvent(QStringLiteral("category.reorder"), kind);
    co_return saved;
}

QCoro::Task<bool> ManagePresenter::changeLevel(qint64 categoryId, qint64 parentId) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return false;
    const APIResult result = co_await CategoryAPI().changeLevel(user, categoryId, parentId);
    co_return storeMoved(result);
}

QCoro::Task<bool> ManagePresenter::moveSubCategory(qint64 categoryId, qint64 parentId) const
{
    const QString user = writer();
    if (user.isEmpty())
        co_return false;
    const APIResult result = co_await CategoryAPI().moveSubCategory(user, categoryId, parentId);
    co_return storeMoved(result);
}

// Shared end of changeLevel and moveSubCategory; it does not suspend, so the reply is stored and
// announced before either of them returns.
bool ManagePresenter::storeMoved(const APIResult& result) const
{
    if (result.ec != 200)
        return false;
    auto moved = result.dataAs<Category>();
    // Rows of the local default book are told apart by their owner.
    if (moved.bookId.value_or(-1) == -1)
        moved.userid = ownerId();
    const DbResult<bool> stored = CategoryDao().update(moved);
    if (!stored)
        qWarning().noquote() << "moved category not stored:" << stored.error();
    EventBus::eventBus().sendEvent(QStringLiteral("category.update"), moved.type);
    return stored && stored.value();
}

QList<Category> ManagePresenter::loadSubList(const Category& parent) const
{
    const DbResult<QList<Category>> read =
        CategoryDao().getSubListOfBook(ownerId(), parent.bookId.value_or(-1), parent.id.value_or(-1));
    // A failed read is logged and looks the same to the caller as a parent without sub-categories.
    if (!read) {
        qWarning().noquote() << "sub-categories of" << parent.id.value_or(-1) << "not read:" << read.error();
        return {};
    }
    return read.value();
}

} // namespace zv
