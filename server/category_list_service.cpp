/*
 * Keeps the category trees of all books in one hash, each book as a flat list of rows, and nests
 * them again only to answer a caller or to save. The constructor loads the saved trees and tells
 * the id sequence the highest id found before the actions are registered. After that a request
 * checks the caller's role first, then reaches the book through its key, because the lookup itself
 * creates an entry for an unknown book. Code that changes a book's rows calls `persist`
 * afterwards, which rewrites that book's whole tree. Bills are reached only through two callbacks
 * that `useBills` fills in.
 */
#include "server/category_list_service.h"

#include "server/bill_sync_server.h"

#include <QHash>
#include <QJsonArray>

#include <algorithm>

namespace zv::server {

namespace {

const QString kBookKind = QStringLiteral("categorybook");
const QString kId = QStringLiteral("id");
const QString kParent = QStringLiteral("parentid");
const QString kSubList = QStringLiteral("sublist");
const QString kSort = QStringLiteral("sort");
const QString kSequence = QStringLiteral("category");
constexpr qint64 kFirstId = 100000;

} // namespace

CategoryListService::CategoryListService(RequestRouter& server)
    : m_store(server.store()), m_access(server.access()), m_ids(server.ids())
{
    if (m_store) {
        // Stays 0 when no stored category has a positive id; the sequence is then left untouched
        // and starts by its own rule.
        qint64 highest = 0;
        for (const ServerStore::Row& row : m_store->rows(kBookKind)) {
            QList<QJsonObject> tree;
            for (const QJsonValue& v : row.body.value(QStringLiteral("tree")).toArray())
                tree << v.toObject();
            Book book;
            book.owner = row.owner;
            // The book id is read back from the key: "u1/-1" gives -1, "42" gives 42. The suffix
            // must match what `bookKey` writes.
            book.bookId = row.key.endsWith(QStringLiteral("/-1")) ? -1 : row.key.toLongLong();
            book.rows = flatten(tree);
            for (const QJsonObject& category : book.rows)
                highest = std::max(highest, numberOf(category, kId));
            m_books.insert(row.key, book);
        }
        if (highest > 0)
            m_ids.passed(kSequence, highest);
    }
    // The callback holds `this`, so the service has to stay alive for as long as the access rule
    // may report removed users.
    m_access.onUserRemoved([this](const QString& userId) { removeUser(userId); });
    registerActions(server);
}

qint64 CategoryListService::newId()
{
    return m_ids.next(kSequence, kFirstId);
}

void CategoryListService::removeUser(const QString& userId)
{
    // The iterator moves on either by `++it` or by the result of `erase`, never both, so no entry
    // is skipped.
    for (auto it = m_books.begin(); it != m_books.end();) {
        const bool own = it.key() == bookKey(userId, -1);
        // A shared book's tree goes only once the access rule no longer knows the book. While it
        // is still known there, the tree stays, even though its recorded owner is the removed
        // user.
        const bool gone = it->bookId != -1 && it->owner == userId && !m_access.isBook(it->bookId);
        if (!own && !gone) {
            ++it;
            continue;
        }
        // The store is cleared first, because the owner and key it needs are read from the entry
        // that `erase` destroys.
        if (m_store)
            m_store->remove(kBookKind, it->owner, it.key());
        it = m_books.erase(it);
    }
}

// Going through QVariant accepts an id sent as a number or as numeric text: 12 and "12" both give
// 12. A missing field gives 0, which `buildTree` treats as "no parent".
qint64 CategoryListService::numberOf(const QJsonObject& category, const QString& key)
{
    return category.value(key).toVariant().toLongLong();
}

// Book -1 exists once per user, so its key carries the user id. Any other book has its number
// alone as key, so the owner and all members share one tree.
QString CategoryListService::bookKey(const QString& userId, qint64 bookId)
{
    return bookId == -1 ? userId + QStringLiteral("/-1") : QString::number(bookId);
}

// Each top-level category is followed directly by its sub-categories, and "sublist" is taken out
// so that the children are not held twice. "parentid" is not filled in here: a sub-category must
// already carry it, or `buildTree` will place it at the top level.
QList<QJsonObject> CategoryListService::flatten(const QList<QJsonObject>& tree)
{
    QList<QJsonObject> rows;
    for (QJsonObject top : tree) {
        const QJsonArray subs = top.take(kSubList).toArray();
        rows << top;
        for (const QJsonValue& sub : subs)
            rows << sub.toObject();
    }
    return rows;
}

QList<QJsonObject> CategoryListService::buildTree(const QList<QJsonObject>& rows)
{
    // The stored order breaks ties of "sort", so trees set without sort
    // values keep the order they were given in.
    QList<QJsonObject> sorted = rows;
    // Has to be the stable sort: with sorts 1, 0, 0 for A, B, C the result is B, C, A, and a plain
    // sort could swap B and C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(kSort).toInt() < b.value(kSort).toInt();
    });
    // Sub-categories grouped by parent first: an import can give a book
    // thousands of categories, and a scan of every row per parent made
    // each write of the tree quadratic.
    QHash<qint64, QJsonArray> subsOf;
    for (const QJsonObject& sub : sorted) {
        // Top-level rows carry -1 or 0 or no parent at all, so only a positive value marks a
        // sub-category.
        if (const qint64 parent = numberOf(sub, kParent); parent > 0)
            subsOf[parent].append(sub);
    }
    QList<QJsonObject> tree;
    for (const QJsonObject& top : sorted) {
        if (numberOf(top, kParent) > 0)
            continue;
        QJsonObject node = top;
        // Rows 5 (parent -1) and 6 (parent 5) become node 5 with the sublist [6]. A category
        // without children gets an empty array, so "sublist" is present on each node.
        node.insert(kSubList, subsOf.value(numberOf(top, kId)));
        tree << node;
    }
    return tree;
}

void CategoryListService::setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories)
{
    // Must come before `ownerOf` is asked below, so that a book new to the access rule already has
    // its owner.
    if (bookId != -1 && !m_access.isBook(bookId))
        m_access.putBook(bookId, userId);
    const QString key = bookKey(userId, bookId);
    Book& book = m_books[key];
    book.owner = bookId == -1 ? userId : m_access.ownerOf(bookId);
    book.bookId = bookId;
    book.rows = flatten(categories);
    qint64 highest = 0;
    for (const QJsonObject& category : book.rows)
        highest = std::max(highest, numberOf(category, kId));
    // Reports ids chosen by the caller to the sequence, so that ids handed out later do not
    // collide with them.
    if (highest > 0)
        m_ids.passed(kSequence, highest);
    persist(key);
}

void CategoryListService::addMember(qint64 bookId, const QString& userId)
{
    m_access.addMember(bookId, userId);
}

CategoryListService::Book& CategoryListService::treeOf(const QString& userId, qint64 bookId,
                                                       const ServerRequest& request)
{
    const QString key = bookKey(userId, bookId);
    // The entry is made even with `seedNewBooks` off, and from then on the book counts as having a
    // tree. Switching seeding on later does not fill it.
    if (!m_books.contains(key)) {
        Book& book = m_books[key];
        book.owner = bookId == -1 ? userId : m_access.ownerOf(bookId);
        book.bookId = bookId;
        if (seedNewBooks) {
            book.rows = flatten(copyOf(defaultsFor ? defaultsFor(request) : m_defaults, userId, bookId));
            persist(key);
        }
    }
    return m_books[key];
}

void CategoryListService::seed(const QString& userId, qint64 bookId, const ServerRequest& request)
{
    // The role is checked before `treeOf`, which would create an entry for whoever asks.
    if (m_access.roleIn(bookId, userId) != AccessRule::Role::None)
        treeOf(userId, bookId, request);
}

void CategoryListService::addCategories(const QString& userId, qint64 bookId, const QList<QJsonObject>& added,
                                        const ServerRequest& request)
{
    if (added.isEmpty() || m_access.roleIn(bookId, userId) == AccessRule::Role::None)
        return;
    Book& book = treeOf(userId, bookId, request);
    // The categories go in with the ids and parents they carry; nothing is renumbered here, and
    // existing rows stay in front of them on equal "sort".
    book.rows << flatten(added);
    persist(bookKey(userId, bookId));
}

void CategoryListService::persist(const QString& key)
{
    if (!m_store)
        return;
    // The key must already be in the hash, since `operator[]` would otherwise add an empty book.
    const Book& book = m_books[key];
    QJsonArray tree;
    for (const QJsonObject& category : buildTree(book.rows))
        tree.append(category);
    m_store->put(kBookKind, book.owner, key, QJsonObject{{QStringLiteral("tree"), tree}});
}

// Searches the rows of every book in turn, so it relies on an id being used in one book only. The
// row index holds only until that book's rows change.
std::optional<CategoryListService::Place> CategoryListService::placeOf(qint64 id) const
{
    if (id <= 0)
        return std::nullopt;
    for (auto it = m_books.constBegin(); it != m_books.constEnd(); ++it) {
        for (int i = 0; i < it->rows.size(); ++i) {
            if (numberOf(it->rows.at(i), kId) == id)
                return Place{it.key(), i};
        }
    }
    return std::nullopt;
}

std::optional<QJsonObject> CategoryListService::find(qint64 id) const
{
    const auto place = placeOf(id);
    if (!place)
        return std::nullopt;
    return m_books.value(place->key).rows.at(place->row);
}

QList<QJsonObject> CategoryListService::tree(const QString& userId, qint64 bookId) const
{
    return buildTree(m_books.value(bookKey(userId, bookId)).rows);
}

bool CategoryListService::mayUse(const QString& userId, const QString& key) const
{
    const auto it = m_books.constFind(key);
    if (it == m_books.constEnd() || userId.isEmpty())
        return false;
    // The book -1 of a key is the user's named in it; any other book asks the rule.
    return it->bookId == -1 ? key == bookKey(userId, -1)
                            : m_access.roleIn(it->bookId, userId) != AccessRule::Role::None;
}

// A book claimed here starts empty and is saved at once. It gets no defaults, and `treeOf` will
// not seed it afterwards because the key then exists. The pointer leads into the hash, so do not
// keep it across an insertion or removal of books.
CategoryListService::Book* CategoryListService::writableBook(const QString& userId, qint64 bookId)
{
    if (m_access.roleIn(bookId, userId) == AccessRule::Role::None)
        return nullptr;
    const QString key = bookKey(userId, bookId);
    if (!m_books.contains(key)) {
        Book& book = m_books[key];
        book.owner = bookId == -1 ? userId : m_access.ownerOf(bookId);
        book.bookId = bookId;
        persist(key);
    }
    return &m_books[key];
}

QList<QJsonObject> CategoryListService::copyOf(const QList<QJsonObject>& tree, const QString& userId, qint64 bookId)
{
    QList<QJsonObject> out;
    for (QJsonObject top : tree) {
        // Kept in a variable because the sub-categories need it as their new "parentid"; with the
        // old one, `buildTree` would not find them under the copy.
        const qint64 topId = newId();
        top.insert(kId, topId);
        top.insert(QStringLiteral("bookid"), bookId);
        top.insert(QStringLiteral("userid"), userId);
        QJsonArray subs;
        for (const QJsonValue& v : top.value(kSubList).toArray()) {
            QJsonObject sub = v.toObject();
            sub.insert(kId, newId());
            sub.insert(kParent, topId);
            sub.insert(QStringLiteral("bookid"), bookId);
            sub.insert(QStringLiteral("userid"), userId);
            subs.append(sub);
        }
        top.insert(kSubList, subs);
        out << top;
    }
    return out;
}

QJsonObject CategoryListService::withIcon(QJsonObject category) const
{
    if (iconBase.isEmpty())
        return category;
    const auto expand = [this](QJsonObject& c) {
        const QString icon = c.value(QStringLiteral("icon")).toString();
        // Empty icons stay empty and full addresses stay as they are. The base is joined without a
        // separator, so "base/" and "icons/food.svg" give "base/icons/food.svg".
        if (!icon.isEmpty() && !icon.contains(QStringLiteral("://")))
            c.insert(QStringLiteral("icon"), iconBase + icon);
    };
    expand(category);
    if (category.contains(kSubList)) {
        // JSON array elements are read out as copies, so the changed sub-categories are collected
        // in a new array that replaces the old one.
        QJsonArray subs;
        for (const QJsonValue& v : category.value(kSubList).toArray()) {
            QJsonObject sub = v.toObject();
            expand(sub);
            subs.append(sub);
        }
        category.insert(kSubList, subs);
    }
    return category;
}

ServerReply CategoryListService::list(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const QString bookId = r.field(QStringLiteral("bookid"));
    const QString typeText = r.field(QStringLiteral("t"));
    // Recorded before any check, so refused calls appear in `calls()` too.
    m_calls.append({uid, bookId, typeText});
    if (!r.hasField(QStringLiteral("bookid")))
        return ServerReply::error(1001, QStringLiteral("bad request"));
    bool typeOk = true;
    // An absent or empty "t" becomes -1, meaning both kinds, and `typeOk` keeps its initial true.
    // "1" picks one kind; "2" and "abc" are refused.
    const int type = typeText.isEmpty() ? -1 : typeText.toInt(&typeOk);
    if (!typeOk || type < -1 || type > 1)
        return ServerReply::error(1001, QStringLiteral("bad type"));
    bool bookOk = false;
    const qint64 book = bookId.toLongLong(&bookOk);
    if (!bookOk)
        return ServerReply::error(1001, QStringLiteral("bad bookid"));
    QList<QJsonObject> tree;
    if (r.userId.isEmpty()) {
        tree = defaultsFor ? defaultsFor(r) : m_defaults;
    } else {
        // Comes before `treeOf`, so a refused caller leaves no new book behind.
        if (auto refusal = m_access.book(r, book))
            return *refusal;
        tree = buildTree(treeOf(r.userId, book, r).rows);
    }
    QJsonArray list;
    for (const QJsonObject& category : tree) {
        // Only the top-level type is compared; sub-categories come along with their parent
        // whatever their own type says.
        if (type == -1 || category.value(QStringLiteral("type")).toInt() == type)
            list.append(withIcon(category));
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
}

void CategoryListService::useBills(BillSyncServer& bills)
{
    const auto inCategories = [](const QJsonObject& bill, const QList<qint64>& ids) {
        return ids.contains(bill.value(QStringLiteral("cateid")).toVariant().toLongLong());
    };
    // `bills` is captured by reference and must outlive both callbacks, while the local helper is
    // copied into them. With two matching bills of the caller and one of another member the result
    // is (2, 1).
    countBills = [&bills, inCategories](const QString& userId, qint64 bookId, const QList<qint64>& ids) {
        std::pair<int, int> counts{0, 0};
        for (const auto& [writer, bill] : bills.billsInBook(bookId, userId)) {
            if (inCategories(bill, ids))
                ++(writer == userId ? counts.first : counts.second);
        }
        return counts;
    };
    moveBills = [&bills, inCategories](const QString& userId, qint64 bookId, const QList<qint64>& ids, qint64 newId,
                                       std::optional<qint64> newBookId) {
        for (auto [writer, bill] : bills.billsInBook(bookId, userId)) {
            if (writer != userId || !inCategories(bill, ids))
                continue;
            // This edits the loop's own copy of the bill; the store sees the change only through
            // `putBill`. Without a new book id the bill keeps its "bookid".
            bill.insert(QStringLiteral("cateid"), newId);
            if (newBookId)
                bill.insert(QStringLiteral("bookid"), *newBookId);
            bills.putBill(userId, bill);
        }
    };
}

// The given sub-categories are nested unchanged, so each must name this `id` as its parent to stay
// below it once the tree is flattened and rebuilt.
QJsonObject CategoryListService::category(qint64 id, const QString& name, int type, qint64 bookId,
                                          const QList<QJsonObject>& subs)
{
    QJsonArray subList;
    for (const QJsonObject& sub : subs)
        subList.append(sub);
    return QJsonObject{{kId, id},                    {QStringLiteral("name"), name},
                       {QStringLiteral("type"), type}, {kParent, -1},
                       {QStringLiteral("level"), 1},   {QStringLiteral("bookid"), bookId},
                       {kSort, 0},                     {kSubList, subList}};
}

QJsonObject CategoryListService::subCategory(qint64 id, const QString& name, int type, qint64 bookId,
                                             qint64 parentId)
{
    return QJsonObject{{kId, id},                    {QStringLiteral("name"), name},
                       {QStringLiteral("type"), type}, {kParent, parentId},
                       {QStringLiteral("level"), 2},   {QStringLiteral("bookid"), bookId},
                       {kSort, 0}};
}

} // namespace zv::server
