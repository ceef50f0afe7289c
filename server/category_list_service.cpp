#include "server/category_list_service.h"

#include "server/bill_sync_server.h"

#include <QJsonArray>

#include <algorithm>

namespace zv::server {

namespace {

const QString kBookKind = QStringLiteral("categorybook");
const QString kId = QStringLiteral("id");
const QString kParent = QStringLiteral("parentid");
const QString kSubList = QStringLiteral("sublist");
const QString kSort = QStringLiteral("sort");

} // namespace

CategoryListService::CategoryListService(RequestRouter& server) : m_store(server.store())
{
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kBookKind)) {
            QList<QJsonObject> tree;
            for (const QJsonValue& v : row.body.value(QStringLiteral("tree")).toArray())
                tree << v.toObject();
            Book book;
            book.owner = row.owner;
            book.rows = flatten(tree);
            for (const QJsonValue& v : row.body.value(QStringLiteral("members")).toArray())
                book.members.insert(v.toString());
            for (const QJsonObject& category : book.rows)
                m_nextId = std::max(m_nextId, numberOf(category, kId) + 1);
            m_books.insert(row.key, book);
        }
    }
    registerActions(server);
}

qint64 CategoryListService::numberOf(const QJsonObject& category, const QString& key)
{
    return category.value(key).toVariant().toLongLong();
}

QString CategoryListService::bookKey(const QString& userId, qint64 bookId)
{
    return bookId == -1 ? userId + QStringLiteral("/-1") : QString::number(bookId);
}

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
    std::stable_sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(kSort).toInt() < b.value(kSort).toInt();
    });
    QList<QJsonObject> tree;
    for (const QJsonObject& top : sorted) {
        if (numberOf(top, kParent) > 0)
            continue;
        QJsonArray subs;
        for (const QJsonObject& sub : sorted) {
            if (numberOf(sub, kParent) == numberOf(top, kId))
                subs.append(sub);
        }
        QJsonObject node = top;
        node.insert(kSubList, subs);
        tree << node;
    }
    return tree;
}

void CategoryListService::setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories)
{
    const QString key = bookKey(userId, bookId);
    Book& book = m_books[key];
    book.owner = userId;
    book.rows = flatten(categories);
    for (const QJsonObject& category : book.rows)
        m_nextId = std::max(m_nextId, numberOf(category, kId) + 1);
    persist(key);
}

void CategoryListService::addMember(qint64 bookId, const QString& userId)
{
    const QString key = bookKey(userId, bookId);
    m_books[key].members.insert(userId);
    persist(key);
}

void CategoryListService::persist(const QString& key)
{
    if (!m_store)
        return;
    const Book& book = m_books[key];
    QJsonArray tree;
    for (const QJsonObject& category : buildTree(book.rows))
        tree.append(category);
    QJsonArray members;
    for (const QString& member : book.members)
        members.append(member);
    m_store->put(kBookKind, book.owner, key,
                 QJsonObject{{QStringLiteral("tree"), tree}, {QStringLiteral("members"), members}});
}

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
    return it != m_books.constEnd() && !userId.isEmpty() && (it->owner == userId || it->members.contains(userId));
}

CategoryListService::Book* CategoryListService::writableBook(const QString& userId, qint64 bookId)
{
    const QString key = bookKey(userId, bookId);
    if (!m_books.contains(key)) {
        m_books[key].owner = userId;
        persist(key);
    }
    return mayUse(userId, key) ? &m_books[key] : nullptr;
}

QList<QJsonObject> CategoryListService::copyOf(const QList<QJsonObject>& tree, const QString& userId, qint64 bookId)
{
    QList<QJsonObject> out;
    for (QJsonObject top : tree) {
        const qint64 topId = m_nextId++;
        top.insert(kId, topId);
        top.insert(QStringLiteral("bookid"), bookId);
        top.insert(QStringLiteral("userid"), userId);
        QJsonArray subs;
        for (const QJsonValue& v : top.value(kSubList).toArray()) {
            QJsonObject sub = v.toObject();
            sub.insert(kId, m_nextId++);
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
        if (!icon.isEmpty() && !icon.contains(QStringLiteral("://")))
            c.insert(QStringLiteral("icon"), iconBase + icon);
    };
    expand(category);
    if (category.contains(kSubList)) {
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
    m_calls.append({uid, bookId, typeText});
    if (!r.hasField(QStringLiteral("bookid")))
        return ServerReply::error(1001, QStringLiteral("bad request"));
    bool typeOk = true;
    const int type = typeText.isEmpty() ? -1 : typeText.toInt(&typeOk);
    if (!typeOk || type < -1 || type > 1)
        return ServerReply::error(1001, QStringLiteral("bad type"));
    bool bookOk = false;
    const qint64 book = bookId.toLongLong(&bookOk);
    if (!bookOk)
        return ServerReply::error(1001, QStringLiteral("bad bookid"));
    const QList<QJsonObject> defaults = defaultsFor ? defaultsFor(r) : m_defaults;
    QList<QJsonObject> tree;
    const QString key = bookKey(uid, book);
    if (uid.isEmpty()) {
        tree = defaults;
    } else if (m_books.contains(key)) {
        if (!mayUse(uid, key))
            return ServerReply::error(1001, QStringLiteral("not your book"));
        tree = buildTree(m_books.value(key).rows);
    } else if (seedNewBooks) {
        setBook(uid, book, copyOf(defaults, uid, book));
        tree = buildTree(m_books.value(key).rows);
    }
    QJsonArray list;
    for (const QJsonObject& category : tree) {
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
    countBills = [&bills, inCategories](const QString& userId, const QList<qint64>& ids) {
        std::pair<int, int> counts{0, 0};
        for (const QString& user : bills.users()) {
            for (const QJsonObject& bill : bills.bills(user)) {
                if (inCategories(bill, ids))
                    ++(user == userId ? counts.first : counts.second);
            }
        }
        return counts;
    };
    moveBills = [&bills, inCategories](const QString& userId, const QList<qint64>& ids, qint64 newId,
                                       std::optional<qint64> newBookId) {
        for (QJsonObject bill : bills.bills(userId)) {
            if (!inCategories(bill, ids))
                continue;
            bill.insert(QStringLiteral("cateid"), newId);
            if (newBookId)
                bill.insert(QStringLiteral("bookid"), *newBookId);
            bills.putBill(userId, bill);
        }
    };
}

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
