#include "server/category_list_service.h"

#include <QJsonArray>

namespace zv::test {

namespace {

const QString kBookKind = QStringLiteral("categorybook");

qint64 idOf(const QJsonObject& category)
{
    return category.value(QStringLiteral("id")).toVariant().toLongLong();
}

} // namespace

CategoryListService::CategoryListService(TestServer& server) : m_store(server.store())
{
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kBookKind)) {
            QList<QJsonObject> tree;
            for (const QJsonValue& v : row.body.value(QStringLiteral("tree")).toArray()) {
                tree << v.toObject();
                m_nextId = std::max(m_nextId, idOf(v.toObject()) + 1);
                for (const QJsonValue& sub : v.toObject().value(QStringLiteral("sublist")).toArray())
                    m_nextId = std::max(m_nextId, idOf(sub.toObject()) + 1);
            }
            m_books.insert(row.key, {row.owner, tree});
        }
    }
    server.setHandler(QStringLiteral("category"), QStringLiteral("listv2"), [this](const ServerRequest& r) {
        const QString uid = r.field(QStringLiteral("uid"));
        const QString bookId = r.field(QStringLiteral("bookid"));
        const QString typeText = r.field(QStringLiteral("t"));
        m_calls.append({uid, bookId, typeText});
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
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
        if (uid.isEmpty()) {
            tree = defaults;
        } else if (const auto it = m_books.constFind(bookKey(uid, book)); it != m_books.constEnd()) {
            if (it->first != uid)
                return ServerReply::error(1001, QStringLiteral("not your book"));
            tree = it->second;
        } else if (seedNewBooks) {
            setBook(uid, book, copyOf(defaults, uid, book));
            tree = m_books.value(bookKey(uid, book)).second;
        }
        QJsonArray list;
        for (const QJsonObject& category : tree) {
            if (type == -1 || category.value(QStringLiteral("type")).toInt() == type)
                list.append(withIcon(category));
        }
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
    });
}

QString CategoryListService::bookKey(const QString& userId, qint64 bookId)
{
    return bookId == -1 ? userId + QStringLiteral("/-1") : QString::number(bookId);
}

void CategoryListService::setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories)
{
    m_books.insert(bookKey(userId, bookId), {userId, categories});
    if (!m_store)
        return;
    QJsonArray tree;
    for (const QJsonObject& category : categories)
        tree.append(category);
    m_store->put(kBookKind, userId, bookKey(userId, bookId), QJsonObject{{QStringLiteral("tree"), tree}});
}

QList<QJsonObject> CategoryListService::copyOf(const QList<QJsonObject>& tree, const QString& userId, qint64 bookId)
{
    QList<QJsonObject> out;
    for (QJsonObject top : tree) {
        const qint64 topId = m_nextId++;
        top.insert(QStringLiteral("id"), topId);
        top.insert(QStringLiteral("bookid"), bookId);
        top.insert(QStringLiteral("userid"), userId);
        QJsonArray subs;
        for (const QJsonValue& v : top.value(QStringLiteral("sublist")).toArray()) {
            QJsonObject sub = v.toObject();
            sub.insert(QStringLiteral("id"), m_nextId++);
            sub.insert(QStringLiteral("parentid"), topId);
            sub.insert(QStringLiteral("bookid"), bookId);
            sub.insert(QStringLiteral("userid"), userId);
            subs.append(sub);
        }
        top.insert(QStringLiteral("sublist"), subs);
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
    QJsonArray subs;
    for (const QJsonValue& v : category.value(QStringLiteral("sublist")).toArray()) {
        QJsonObject sub = v.toObject();
        expand(sub);
        subs.append(sub);
    }
    if (category.contains(QStringLiteral("sublist")))
        category.insert(QStringLiteral("sublist"), subs);
    return category;
}

QJsonObject CategoryListService::category(qint64 id, const QString& name, int type, qint64 bookId,
                                          const QList<QJsonObject>& subs)
{
    QJsonArray subList;
    for (const QJsonObject& sub : subs)
        subList.append(sub);
    return QJsonObject{{QStringLiteral("id"), id},     {QStringLiteral("name"), name},
                       {QStringLiteral("type"), type}, {QStringLiteral("parentid"), -1},
                       {QStringLiteral("level"), 1},   {QStringLiteral("bookid"), bookId},
                       {QStringLiteral("sort"), 0},    {QStringLiteral("sublist"), subList}};
}

QJsonObject CategoryListService::subCategory(qint64 id, const QString& name, int type, qint64 bookId,
                                             qint64 parentId)
{
    return QJsonObject{{QStringLiteral("id"), id},     {QStringLiteral("name"), name},
                       {QStringLiteral("type"), type}, {QStringLiteral("parentid"), parentId},
                       {QStringLiteral("level"), 2},   {QStringLiteral("bookid"), bookId},
                       {QStringLiteral("sort"), 0}};
}

} // namespace zv::test
