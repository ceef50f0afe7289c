/*
 * Carries categories from one of a user's books into another and returns which new id stands for
 * each used old one. Inside mergeInto, mapOf resolves a source id, parent first, and remembers the
 * result in map, while matchOf finds the equal row in the target or adds a copy. The source book
 * is left unchanged.
 */
#include "server/category_list_service.h"

namespace zv::server {

namespace {

const QString kId = QStringLiteral("id");
const QString kParent = QStringLiteral("parentid");
const QString kName = QStringLiteral("name");
const QString kType = QStringLiteral("type");

} // namespace

QHash<qint64, qint64> CategoryListService::mergeInto(const QString& userId, qint64 sourceBookId,
                                                     qint64 targetBookId, const QSet<qint64>& used)
{
    QHash<qint64, qint64> map;
    const QString sourceKey = bookKey(userId, sourceBookId);
    const QString targetKey = bookKey(userId, targetBookId);
    if (used.isEmpty() || !m_books.contains(sourceKey) || sourceKey == targetKey)
        return map;
    // A copy, so that creating the target book in m_books below cannot invalidate the rows being
    // read.
    const QList<QJsonObject> sourceRows = m_books.value(sourceKey).rows;
    const auto sourceRow = [&sourceRows](qint64 id) -> std::optional<QJsonObject> {
        for (const QJsonObject& row : sourceRows) {
            if (numberOf(row, kId) == id)
                return row;
        }
        return std::nullopt;
    };
    const bool fresh = !m_books.contains(targetKey) || m_books.value(targetKey).rows.isEmpty();
    Book& target = m_books[targetKey];
    // An empty owner marks a book that was just created. Book -1 belongs to the user; for others
    // m_access names the owner.
    if (target.owner.isEmpty()) {
        target.owner = targetBookId == -1 ? userId : m_access.ownerOf(targetBookId);
        target.bookId = targetBookId;
    }
    // The target's match of a source row (its parent already mapped), made when missing.
    const auto matchOf = [&](const QJsonObject& row, qint64 parentId) -> qint64 {
        const int type = row.value(kType).toInt();
        const QString name = row.value(kName).toString();
        // Rows copied earlier in this run match too, so equal source rows under one parent share a
        // single copy.
        for (const QJsonObject& mine : target.rows) {
            if (numberOf(mine, kParent) == parentId && mine.value(kType).toInt() == type &&
                mine.value(kName).toString() == name)
                return numberOf(mine, kId);
        }
        QJsonObject copy = row;
        const qint64 id = newId();
        copy.insert(kId, id);
        copy.insert(kParent, parentId);
        copy.insert(QStringLiteral("level"), parentId > 0 ? 2 : 1);
        copy.insert(QStringLiteral("bookid"), targetBookId);
        copy.insert(QStringLiteral("userid"), userId);
        copy.insert(QStringLiteral("sort"), nextSort(target, parentId, type));
        target.rows << copy;
        return id;
    };
    const auto mapOf = [&](qint64 sourceId) -> qint64 {
        if (const auto it = map.constFind(sourceId); it != map.cend())
            return *it;
        const std::optional<QJsonObject> row = sourceRow(sourceId);
        // Not entered in map, so an unknown id is missing from the answer.
        if (!row)
            return -1;
        qint64 parentId = -1;
        if (const qint64 sourceParent = numberOf(*row, kParent); sourceParent > 0) {
            const std::optional<QJsonObject> parent = sourceRow(sourceParent);
            if (!parent)
                return -1;
            parentId = map.value(sourceParent, -1);
            if (parentId < 0) {
                // A parent is matched as a top-level row, and is carried over even when it is not
                // in `used` itself.
                parentId = matchOf(*parent, -1);
                map.insert(sourceParent, parentId);
            }
        }
        const qint64 id = matchOf(*row, parentId);
        map.insert(sourceId, id);
        return id;
    };
    // An empty target receives the whole source book, any other only the used categories and their
    // parents.
    if (fresh) {
        // Tops first, so that each sub-category finds its parent's copy.
        for (const QJsonObject& row : sourceRows) {
            if (numberOf(row, kParent) <= 0)
                mapOf(numberOf(row, kId));
        }
        for (const QJsonObject& row : sourceRows)
            mapOf(numberOf(row, kId));
    } else {
        for (const qint64 id : used)
            mapOf(id);
    }
    persist(targetKey);
    // Parents brought along stay out: used {8}, with 8 under 3, may fill map with 3 to 101 and 8
    // to 102, but only 8 to 102 is returned.
    QHash<qint64, qint64> answer;
    for (const qint64 id : used) {
        if (map.value(id, -1) > 0)
            answer.insert(id, map.value(id));
    }
    return answer;
}

} // namespace zv::server
