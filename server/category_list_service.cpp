#include "server/category_list_service.h"

#include <QJsonArray>

namespace zv::test {

namespace {

} // namespace

CategoryListService::CategoryListService(TestServer& server)
{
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
        QList<QJsonObject> tree;
        if (uid.isEmpty()) {
            tree = m_defaults;
        } else if (const auto it = m_books.constFind(bookId); it != m_books.constEnd()) {
            if (it->first != uid)
                return ServerReply::error(1001, QStringLiteral("not your book"));
            tree = it->second;
        }
        QJsonArray list;
        for (const QJsonObject& category : tree) {
            if (type == -1 || category.value(QStringLiteral("type")).toInt() == type)
                list.append(category);
        }
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
    });
}

void CategoryListService::setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories)
{
    m_books.insert(QString::number(bookId), {userId, categories});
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
