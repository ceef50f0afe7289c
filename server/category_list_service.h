#pragma once

#include "server/test_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

namespace zv::test {

/// The "category/listv2" action of the test server: each book's tree of
/// both kinds (server JSON form: top-level categories with their "sublist")
/// and the default tree that a caller without a user receives. "t" picks
/// one kind; without it both come back. A signed-in caller ("uid" equal to
/// its token's user, which the server checks first) gets its own books; a
/// book given to another user is refused (code 1001), as is a missing
/// "bookid"; a book nobody was given has no categories. A caller with an
/// empty "uid" gets the defaults, whatever book it names.
class CategoryListService final
{
public:
    explicit CategoryListService(TestServer& server);
    Q_DISABLE_COPY_MOVE(CategoryListService)

    /// The tree of the user's book (both kinds).
    void setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories);
    /// The tree answered to callers without a user.
    void setDefaults(const QList<QJsonObject>& categories) { m_defaults = categories; }
    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }

    /// One call that reached the action.
    struct Call
    {
        QString uid;
        QString bookId;
        /// "t" as sent; empty when absent.
        QString type;
    };
    const QList<Call>& calls() const { return m_calls; }

    /// A top-level category in server form, with optional sub-categories.
    static QJsonObject category(qint64 id, const QString& name, int type, qint64 bookId,
                                const QList<QJsonObject>& subs = {});
    /// A sub-category in server form.
    static QJsonObject subCategory(qint64 id, const QString& name, int type, qint64 bookId, qint64 parentId);

private:
    QHash<QString, std::pair<QString, QList<QJsonObject>>> m_books; // book id -> (owner, tree)
    QList<QJsonObject> m_defaults;
    QList<Call> m_calls;
    int m_failCode = 0;
};

} // namespace zv::test
