#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace zv::server {

class BillSyncServer;

/// The "category" controller of the service: a per-book store of the
/// two-level category trees of both kinds and every action the client calls
/// on it.
///
/// "category/listv2" gives each book's tree (server JSON form: top-level
/// categories with their "sublist") and the default tree that a caller
/// without a user receives. "t" picks one kind; without it both come back.
/// A signed-in caller gets the books it owns or belongs to (the router's
/// `AccessRule`); any other book is refused (code 1001), as is a missing
/// "bookid"; a book without a tree has no categories. A caller that is not
/// signed in gets the defaults, whatever book it names.
///
/// The changing actions ("submitv2", "submitmultiple", "deletev2",
/// "deletecheckv2", "reorder2", "changelevel", "movesubcate") need a
/// signed-in caller (nested code 40005 otherwise) and refuse (code 1001) a
/// category or book the caller may not use, a missing or unknown id, a name
/// that is empty or already used by a sibling, a replacement of another
/// kind, and a move that would break the two levels. A category is reached
/// only through its book: by the book's owner and members. Deleting one
/// moves the bills of the book in it (every member's). "category/iconlist"
/// answers the icon catalogue to anyone.
///
/// The default book (-1) is each user's own. With `seedNewBooks` on (the
/// local service), the first call for a book of the caller's that has no
/// tree yet gives the book a copy of the defaults under new ids. Category
/// ids come from the router's id sequence "category".
/// `defaultsFor`, when set, picks the defaults by the request (its language);
/// icons given as a path are answered below `iconBase`. With the server's
/// store the books' trees and members are kept there.
class CategoryListService final
{
public:
    explicit CategoryListService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(CategoryListService)

    /// The tree of the user's book (both kinds). A book the access rule does
    /// not know yet becomes the user's (books set up without the book service).
    void setBook(const QString& userId, qint64 bookId, const QList<QJsonObject>& categories);
    /// Lets another user use a book (a member of a shared book).
    void addMember(qint64 bookId, const QString& userId);
    /// Adds categories (top level, server form) to a book the user may use;
    /// a book without a tree gets its defaults first when `seedNewBooks` is on.
    void addCategories(const QString& userId, qint64 bookId, const QList<QJsonObject>& added,
                       const ServerRequest& request);
    /// Gives a book of the user's that has no tree yet its defaults (by the
    /// request's language) when `seedNewBooks` is on, as its first listing
    /// would; a book with a tree, or one the user may not use, stays as it is.
    void seed(const QString& userId, qint64 bookId, const ServerRequest& request);
    /// The tree answered to callers without a user.
    void setDefaults(const QList<QJsonObject>& categories) { m_defaults = categories; }
    /// The defaults for one request (by its language); `setDefaults`'s when unset.
    std::function<QList<QJsonObject>(const ServerRequest&)> defaultsFor;
    bool seedNewBooks = false;
    /// Prefixed to icons that are a path ("icons/food.svg"); addresses stay as they are.
    QString iconBase;

    /// The icon catalogue ("group" headers followed by their icons).
    void setIcons(const QList<QJsonObject>& icons) { m_icons = icons; }
    /// The catalogue for one request (by its language); `setIcons`'s when unset.
    std::function<QList<QJsonObject>(const ServerRequest&)> iconsFor;

    /// Counts the bills of a book's categories: (the caller's, every other user's).
    std::function<std::pair<int, int>(const QString& userId, qint64 bookId, const QList<qint64>& cateIds)>
        countBills;
    /// Moves the caller's bills of a book in deleted categories to the
    /// replacement (-1 for none), and into its book when that is another one.
    /// Other members' bills stay where they are: nobody rewrites another
    /// user's records, and the delete check counts them apart.
    std::function<void(const QString& userId, qint64 bookId, const QList<qint64>& cateIds, qint64 newCateId,
                       std::optional<qint64> newBookId)>
        moveBills;
    /// Counts and moves through the bill store.
    void useBills(BillSyncServer& bills);

    /// Answers the next calls of every action with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }

    /// One call of "listv2".
    struct Call
    {
        QString uid;
        QString bookId;
        /// "t" as sent; empty when absent.
        QString type;
    };
    const QList<Call>& calls() const { return m_calls; }

    /// The stored category with that id (server form, without "sublist").
    std::optional<QJsonObject> find(qint64 id) const;
    /// The book's tree as it is kept (both kinds), icons as paths under this service.
    QList<QJsonObject> tree(const QString& userId, qint64 bookId) const;
    /// The category (and its "sublist") with its icon path made a full
    /// address under `iconBase`, as every answer to the app gives it.
    QJsonObject withIcon(QJsonObject category) const;
    /// Gives the target book the categories of the source book that `used`
    /// names, matched by kind and name (a sub-category under its parent's
    /// match) with the target's own, copied under new ids where the target
    /// has none; a target nobody has listed yet takes the whole source tree.
    /// Answers the target's id for each used id of the source.
    QHash<qint64, qint64> mergeInto(const QString& userId, qint64 sourceBookId, qint64 targetBookId,
                                    const QSet<qint64>& used);

    /// A top-level category in server form, with optional sub-categories.
    static QJsonObject category(qint64 id, const QString& name, int type, qint64 bookId,
                                const QList<QJsonObject>& subs = {});
    /// A sub-category in server form.
    static QJsonObject subCategory(qint64 id, const QString& name, int type, qint64 bookId, qint64 parentId);

private:
    struct Book
    {
        QString owner;
        qint64 bookId = -1;
        /// Every category of the book, flat (sub-categories by "parentid").
        QList<QJsonObject> rows;
    };
    /// Where a category lives.
    struct Place
    {
        QString key;
        int row = -1;
    };

    static QString bookKey(const QString& userId, qint64 bookId);
    static qint64 numberOf(const QJsonObject& category, const QString& key);
    static QList<QJsonObject> flatten(const QList<QJsonObject>& tree);
    static QList<QJsonObject> buildTree(const QList<QJsonObject>& rows);
    QList<QJsonObject> copyOf(const QList<QJsonObject>& tree, const QString& userId, qint64 bookId);
    qint64 newId();
    /// Drops the user's own tree and the trees the user kept of books that are gone.
    void removeUser(const QString& userId);
    /// The book's tree, seeded with the defaults first when it has none and `seedNewBooks` is on.
    Book& treeOf(const QString& userId, qint64 bookId, const ServerRequest& request);
    void persist(const QString& key);
    std::optional<Place> placeOf(qint64 id) const;
    bool mayUse(const QString& userId, const QString& key) const;
    /// The category and its sub-categories in the book of `key`.
    QList<qint64> withChildren(const QString& key, qint64 id) const;
    /// The book the caller may change (claimed when nobody has it); none when refused.
    Book* writableBook(const QString& userId, qint64 bookId);
    bool nameTaken(const Book& book, const QJsonObject& like, const QString& name, qint64 exceptId) const;
    int nextSort(const Book& book, qint64 parentId, int type) const;
    QJsonObject newCategory(const QString& userId, qint64 bookId, qint64 parentId, int type,
                            const QString& name, const QString& icon, int sort);
    /// Where new categories of a request go: under "parentid" (its book and
    /// kind), else at the top of "bookid" with the request's "type".
    struct Target
    {
        qint64 bookId = -1;
        int kind = 0;
        qint64 parentId = -1;
    };
    /// The target, or the refusal when the parent or the fields are not usable.
    std::variant<Target, ServerReply> targetOf(const ServerRequest& r, const QString& userId) const;

    void registerActions(RequestRouter& server);
    ServerReply list(const ServerRequest& r);
    ServerReply submit(const ServerRequest& r);
    ServerReply submitMultiple(const ServerRequest& r);
    ServerReply remove(const ServerRequest& r);
    ServerReply deleteCheck(const ServerRequest& r);
    ServerReply reorder(const ServerRequest& r);
    ServerReply changeLevel(const ServerRequest& r);
    ServerReply moveSub(const ServerRequest& r);

    // book key (the default book: "<user>/-1") -> book
    QHash<QString, Book> m_books;
    ServerStore* m_store = nullptr;
    AccessRule& m_access;
    IdSequences& m_ids;
    QList<QJsonObject> m_defaults;
    QList<QJsonObject> m_icons;
    QList<Call> m_calls;
    int m_failCode = 0;
};

} // namespace zv::server
