#pragma once

#include "server/server_reply.h"
#include "server/server_request.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zv::server {

class IdSequences;

/// Who may reach which records: the one rule every action asks before it
/// reads or writes a record.
///
/// The caller is the user of the request's login token (the router has
/// matched it: `ServerRequest::userId`). A book's records (its bills,
/// categories, budgets, imports) are reached by the book's owner and its
/// members; the book -1 is every user's own. The books and their members
/// are the book service's; it tells this rule of every change, so the rule
/// answers from memory.
///
/// A user's deletion goes through `removeUser`: every service that keeps
/// records of users has registered what removes that user's records, and
/// they all run in the request's one transaction.
class AccessRule final
{
public:
    enum class Role
    {
        None,
        Member,
        Owner,
    };

    /// Every user's own book, never shared.
    static constexpr qint64 kOwnBook = -1;
    /// The sequence the book ids come from, and its first id.
    static inline const QString kBookSequence = QStringLiteral("book");
    static constexpr qint64 kFirstBookId = 90'000'001;
    /// The code of a refused record ("no such book" and the like).
    static constexpr int kRefused = 1001;

    explicit AccessRule(IdSequences& ids);
    Q_DISABLE_COPY_MOVE(AccessRule)

    /// A refusal (nested code 40005) unless somebody is signed in.
    static std::optional<ServerReply> signedIn(const ServerRequest& request);

    /// The user's role in the book: the owner, a member or none; the owner of -1.
    Role roleIn(qint64 bookId, const QString& userId) const;
    /// A refusal unless the caller is signed in and holds at least `role` in the book.
    std::optional<ServerReply> book(const ServerRequest& request, qint64 bookId, Role role = Role::Member) const;
    /// Whether the book exists.
    bool isBook(qint64 bookId) const { return m_books.contains(bookId); }
    /// Whether the user may file records under the book id: -1, a book of the
    /// user's, or an id that names no book and never will (a deleted book's,
    /// or one below every id handed out). An id of a book yet to be made is
    /// refused, so nobody's records wait in a book another user will own.
    bool mayFileUnder(qint64 bookId, const QString& userId) const;
    QString ownerOf(qint64 bookId) const;
    /// The owner, then the members in the order they joined.
    QStringList usersOf(qint64 bookId) const;
    /// The books the user owns or belongs to (-1 not included).
    QList<qint64> booksOf(const QString& userId) const;

    void putBook(qint64 bookId, const QString& ownerId);
    void addMember(qint64 bookId, const QString& userId);
    void removeMember(qint64 bookId, const QString& userId);
    void removeBook(qint64 bookId);

    /// Registers what removes a user's records (each service that keeps some).
    void onUserRemoved(std::function<void(const QString& userId)> removal);
    /// Removes every record of the user, in the order the removals were registered.
    void removeUser(const QString& userId);

private:
    struct Book
    {
        QString owner;
        QStringList members;
    };

    IdSequences& m_ids;
    QHash<qint64, Book> m_books;
    QHash<QString, QSet<qint64>> m_booksOfUser;
    QList<std::function<void(const QString&)>> m_removals;
};

} // namespace zv::server
