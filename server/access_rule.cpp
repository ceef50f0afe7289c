/*
 * Answers from memory who may reach a book, and passes a user's removal on to the registered
 * callbacks. Two indexes are kept in step: each book's owner and members, and each user's set of
 * books. The methods that change books or members must update both, since roleIn reads the first
 * and booksOf the second.
 */
#include "server/access_rule.h"

#include "server/id_sequences.h"

#include <algorithm>

namespace zv::server {

AccessRule::AccessRule(IdSequences& ids) : m_ids(ids) {}

std::optional<ServerReply> AccessRule::signedIn(const ServerRequest& request)
{
    if (request.userId.isEmpty())
        return ServerReply::nested(40005, QStringLiteral("not signed in"));
    return std::nullopt;
}

AccessRule::Role AccessRule::roleIn(qint64 bookId, const QString& userId) const
{
    if (userId.isEmpty())
        return Role::None;
    if (bookId == kOwnBook)
        return Role::Owner;
    const auto it = m_books.constFind(bookId);
    if (it == m_books.cend())
        return Role::None;
    if (it->owner == userId)
        return Role::Owner;
    return it->members.contains(userId) ? Role::Member : Role::None;
}

std::optional<ServerReply> AccessRule::book(const ServerRequest& request, qint64 bookId, Role role) const
{
    if (auto refusal = signedIn(request))
        return refusal;
    const Role held = roleIn(bookId, request.userId);
    if (held == Role::None)
        return ServerReply::error(kRefused, QStringLiteral("no such book"));
    // Roles compare by their order in the enum, None, Member, Owner, so a member passes a Member
    // check and fails an Owner one.
    if (held < role)
        return ServerReply::error(kRefused, QStringLiteral("only the owner of the book may do this"));
    return std::nullopt;
}

bool AccessRule::mayFileUnder(qint64 bookId, const QString& userId) const
{
    if (userId.isEmpty())
        return false;
    if (bookId == kOwnBook || m_books.contains(bookId))
        return roleIn(bookId, userId) != Role::None;
    // The id names no book here. If the next id is 90'000'005, then 90'000'004 was handed out and
    // its book is gone, so it passes; 90'000'005 is refused.
    return bookId < m_ids.peek(kBookSequence, kFirstBookId);
}

QString AccessRule::ownerOf(qint64 bookId) const
{
    // An unknown id gives an empty string, not an error.
    return m_books.value(bookId).owner;
}

QStringList AccessRule::usersOf(qint64 bookId) const
{
    const auto it = m_books.constFind(bookId);
    if (it == m_books.cend())
        return {};
    return QStringList{it->owner} + it->members;
}

QList<qint64> AccessRule::booksOf(const QString& userId) const
{
    QList<qint64> books = m_booksOfUser.value(userId).values();
    std::sort(books.begin(), books.end());
    return books;
}

void AccessRule::putBook(qint64 bookId, const QString& ownerId)
{
    Book& book = m_books[bookId];
    // When a book changes hands, the old owner's index entry must go, or booksOf would still list
    // it for them.
    if (!book.owner.isEmpty() && book.owner != ownerId)
        m_booksOfUser[book.owner].remove(bookId);
    book.owner = ownerId;
    m_booksOfUser[ownerId].insert(bookId);
}

void AccessRule::addMember(qint64 bookId, const QString& userId)
{
    auto it = m_books.find(bookId);
    if (it == m_books.end() || it->owner == userId || it->members.contains(userId))
        return;
    it->members.append(userId);
    m_booksOfUser[userId].insert(bookId);
}

void AccessRule::removeMember(qint64 bookId, const QString& userId)
{
    auto it = m_books.find(bookId);
    if (it == m_books.end() || !it->members.removeOne(userId))
        return;
    m_booksOfUser[userId].remove(bookId);
}

void AccessRule::removeBook(qint64 bookId)
{
    const auto it = m_books.constFind(bookId);
    if (it == m_books.cend())
        return;
    // The users are read from the book's record, so the index is cleared before the record is
    // removed.
    for (const QString& user : QStringList{it->owner} + it->members)
        m_booksOfUser[user].remove(bookId);
    m_books.remove(bookId);
}

void AccessRule::onUserRemoved(std::function<void(const QString&)> removal)
{
    m_removals.append(std::move(removal));
}

void AccessRule::removeUser(const QString& userId)
{
    if (userId.isEmpty())
        return;
    for (const auto& removal : std::as_const(m_removals))
        removal(userId);
}

} // namespace zv::server
