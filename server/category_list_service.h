#pragma once

#include "server/test_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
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
///
/// The default book (-1) is each user's own. With `seedNewBooks` on (the
/// local service), a signed-in user's first call for a book that nobody has
/// gives the book to the user with a copy of the defaults under new ids.
/// `defaultsFor`, when set, picks the defaults by the request (its language);
/// icons given as a path are answered below `iconBase`. With the server's
/// store the books' trees are kept there.
class CategoryListService final
{
public:
    explicit CategoryListService(TestServer& server);
    Q_DISABLE_COPY_MOVE(CategoryListService)

    /// The tree of the user's book (both kinds).
    void setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories);
    /// The tree answered to callers without a user.
    void setDefaults(const QList<QJsonObject>& categories) { m_defaults = categories; }
    /// The defaults for one request (by its language); `setDefaults`'s when unset.
    std::function<QList<QJsonObject>(const ServerRequest&)> defaultsFor;
    bool seedNewBooks = false;
    /// Prefixed to icons that are a path ("icons/food.svg"); addresses stay as they are.
    QString iconBase;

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
    static QString bookKey(const QString& userId, qint64 bookId);
    QList<QJsonObject> copyOf(const QList<QJsonObject>& tree, const QString& userId, qint64 bookId);
    QJsonObject withIcon(QJsonObject category) const;

    // book id (the default book: "<user>/-1") -> (owner, tree)
    QHash<QString, std::pair<QString, QList<QJsonObject>>> m_books;
    ServerStore* m_store = nullptr;
    qint64 m_nextId = 100000;
    QList<QJsonObject> m_defaults;
    QList<Call> m_calls;
    int m_failCode = 0;
};

} // namespace zv::test
