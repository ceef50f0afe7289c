// The book actions of a book's administration: members, hiding, leaving,
// deleting, and the bulk operations on a book's bills (clearing a period,
// moving every bill into another book).
#include "server/bill_sync_server.h"
#include "server/book_service.h"

#include <QJsonArray>

#include <algorithm>

namespace zv::server {

namespace {

// The store kind of the book rows. It must match the kind that persist writes them under, or
// dropBook would leave the row behind and the book would load again at the next start.
const QString kKind = QStringLiteral("book");
const QString kInviteKind = QStringLiteral("book_invite");
const QString kDefaultKind = QStringLiteral("book_default");
const QString kBookId = QStringLiteral("bookid");
const QString kUserId = QStringLiteral("userid");
// Each caller has a default book under this one id, so the id alone names no owner: clearing and
// merging skip the ownership check for it, hiding and deleting refuse it.
constexpr qint64 kDeviceBookId = -1;

ServerReply refused(const QString& why)
{
    return ServerReply::error(1001, why);
}

ServerReply notSignedIn()
{
    return ServerReply::nested(40005, QStringLiteral("not signed in"));
}

// Text that is empty, not a number or out of range gives none instead of 0, so callers can refuse
// it. "-1" parses normally and stays distinct from a malformed id.
std::optional<qint64> idField(const ServerRequest& r, const QString& name)
{
    bool ok = false;
    const qint64 id = r.field(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<qint64> secondsField(const ServerRequest& r, const QString& name)
{
    return idField(r, name);
}

} // namespace

void BookService::registerAdminActions(RequestRouter& server)
{
    // Wraps a handler with the checks these actions share. They run per request, so a code set
    // later through failWith takes effect at once, and it wins over the sign-in check. The
    // handlers behind it can rely on a non-empty uid.
    const auto guarded = [this](auto handler) {
        return [this, handler](const ServerRequest& r) {
            if (m_failCode != 0)
                return ServerReply::error(m_failCode, QStringLiteral("failed"));
            if (r.field(QStringLiteral("uid")).isEmpty())
                return notSignedIn();
            return handler(r);
        };
    };
    server.setHandler(QStringLiteral("book"), QStringLiteral("members"),
                      guarded([this](const ServerRequest& r) { return members(r); }));
    server.setHandler(QStringLiteral("book"), QStringLiteral("visible"),
                      guarded([this](const ServerRequest& r) { return changeVisible(r); }));
    server.setHandler(QStringLiteral("book"), QStringLiteral("delete"),
                      guarded([this](const ServerRequest& r) { return deleteBook(r); }));
    server.setHandler(QStringLiteral("book"), QStringLiteral("quit"),
                      guarded([this](const ServerRequest& r) { return quit(r); }));
    server.setHandler(QStringLiteral("data"), QStringLiteral("clearbook"),
                      guarded([this](const ServerRequest& r) { return clearBook(r); }));
    server.setHandler(QStringLiteral("data"), QStringLiteral("mergebook"),
                      guarded([this](const ServerRequest& r) { return mergeBook(r); }));
}

// Both lambdas hold a reference to the bill store, so the store must outlive their use. While the
// hooks are unset, clearBook and mergeBook skip the bill step and still answer ok.
void BookService::useBills(BillSyncServer& bills)
{
    clearBills = [&bills](const QString& caller, qint64 bookId, qint64 start, qint64 end) {
        for (const auto& [writer, bill] : bills.billsInBook(bookId, caller)) {
            // A bill without a readable time counts as 0. Both ends belong to the period: with
            // start 100 and end 200, bills at 100 and 200 go and one at 201 stays.
            const qint64 time = bill.value(QStringLiteral("time")).toVariant().toLongLong();
            // The app clears a book's bills without moving balances; so does the service.
            if (time >= start && time <= end)
                bills.deleteBill(writer, bill.value(QStringLiteral("id")).toVariant().toLongLong(),
                                 BillSyncServer::Balances::Keep);
        }
    };
    moveBills = [&bills](const QString& caller, qint64 sourceId, qint64 targetId) {
        // The pair is taken by value because the bill is changed before it is stored. It goes back
        // under its writer, not under the caller who merges the books.
        for (auto [writer, bill] : bills.billsInBook(sourceId, caller)) {
            bill.insert(kBookId, targetId);
            bills.putBill(writer, bill);
        }
    };
}

ServerReply BookService::members(const ServerRequest& r) const
{
    const QString uid = r.field(QStringLiteral("uid"));
    const std::optional<qint64> id = idField(r, kBookId);
    // A malformed id becomes the end iterator, so it, an unknown book and a book closed to the
    // caller all meet the same refusal, which does not tell them apart.
    const auto it = id ? m_books.constFind(*id) : m_books.cend();
    if (it == m_books.cend() || !mayUse(*it, uid))
        return refused(QStringLiteral("no such book"));
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), memberList(*it)}});
}

ServerReply BookService::changeVisible(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const std::optional<qint64> id = idField(r, kBookId);
    // An empty optional differs from -1, so a malformed id passes this test and is refused as an
    // unknown book below.
    if (id == kDeviceBookId)
        return refused(QStringLiteral("the default book cannot be hidden"));
    auto it = id ? m_books.find(*id) : m_books.end();
    if (it == m_books.end() || !mayUse(*it, uid))
        return refused(QStringLiteral("no such book"));
    if (it->record.value(kUserId).toString() != uid)
        return refused(QStringLiteral("only the owner can hide the book"));
    // The new state is the opposite of the caller's current mark, so the same request sent twice
    // restores the first state.
    setHidden(*id, uid, !it->hiddenFor.contains(uid));
    return ServerReply::ok();
}

ServerReply BookService::deleteBook(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const std::optional<qint64> id = idField(r, kBookId);
    if (id == kDeviceBookId)
        return refused(QStringLiteral("the default book cannot be deleted"));
    const auto it = id ? m_books.constFind(*id) : m_books.cend();
    if (it == m_books.cend() || !mayUse(*it, uid))
        return refused(QStringLiteral("no such book"));
    if (it->record.value(kUserId).toString() != uid)
        return refused(QStringLiteral("only the owner can delete the book"));
    dropBook(*id);
    return ServerReply::ok();
}

// Checks no permission: deleteBook and removeUser settle the ownership before they call it. An
// unknown id does nothing.
void BookService::dropBook(qint64 bookId)
{
    const auto it = m_books.constFind(bookId);
    if (it == m_books.cend())
        return;
    // The row is removed under the owner, who is read from the record, so this must come before
    // the entry leaves m_books and the iterator becomes invalid.
    if (m_store)
        m_store->remove(kKind, it->record.value(kUserId).toString(), QString::number(bookId));
    m_books.remove(bookId);
    m_order.removeAll(bookId);
    m_access.removeBook(bookId);
    for (auto i = m_invites.begin(); i != m_invites.end();) {
        if (i->bookId != bookId) {
            ++i;
            continue;
        }
        // The key is read from the iterator, so the stored code goes before the entry is erased.
        // erase then gives the next entry, which is why this branch does not advance by itself.
        if (m_store)
            m_store->remove(kInviteKind, QString(), i.key());
        i = m_invites.erase(i);
    }
}

void BookService::removeUser(const QString& userId)
{
    for (qint64 bookId : m_access.booksOf(userId)) {
        auto it = m_books.find(bookId);
        if (it == m_books.end())
            continue;
        // An owned book goes completely, also for its other members. dropBook invalidates the
        // iterator, so the loop must move on at once.
        if (it->record.value(kUserId).toString() == userId) {
            dropBook(bookId);
            continue;
        }
        it->members.removeIf([&userId](const Member& m) { return m.id == userId; });
        it->hiddenFor.remove(userId);
        // The access rule has to follow the member list, because mayUse asks the rule while the
        // lists shown come from the members.
        m_access.removeMember(bookId, userId);
        persist(bookId);
    }
    // Default books live in their own map and under their own store kind, so the loop above does
    // not reach them.
    m_defaultBooks.remove(userId);
    if (m_store)
        m_store->remove(kDefaultKind, userId, QStringLiteral("-1"));
}

// The caller is "uid" and the person who goes is "v". In a book owned by 7 with members 8 and 9, 7
// may remove 9 and 9 may leave, but 9 cannot remove 8, and 7 cannot go at all.
ServerReply BookService::quit(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const QString leaving = r.field(QStringLiteral("v"));
    const std::optional<qint64> id = idField(r, kBookId);
    auto it = id ? m_books.find(*id) : m_books.end();
    if (it == m_books.end() || !mayUse(*it, uid))
        return refused(QStringLiteral("no such book"));
    const QString owner = it->record.value(kUserId).toString();
    if (leaving == owner)
        return refused(QStringLiteral("the owner cannot leave the book"));
    // Only the owner removes someone else.
    if (leaving != uid && owner != uid)
        return refused(QStringLiteral("only the owner can remove a member"));
    const auto member = std::find_if(it->members.begin(), it->members.end(),
                                     [&](const Member& m) { return m.id == leaving; });
    if (member == it->members.end())
        return refused(QStringLiteral("no such member"));
    it->members.erase(member);
    // Without this, a hidden mark would outlast the membership and apply again if the user
    // rejoined.
    it->hiddenFor.remove(leaving);
    m_access.removeMember(*id, leaving);
    persist(*id);
    return ServerReply::ok();
}

ServerReply BookService::clearBook(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const std::optional<qint64> id = idField(r, kBookId);
    const std::optional<qint64> start = secondsField(r, QStringLiteral("start"));
    const std::optional<qint64> end = secondsField(r, QStringLiteral("end"));
    // start may equal end, which names a single second. A reversed period is refused instead of
    // quietly clearing nothing.
    if (!id || !start || !end || *start > *end)
        return refused(QStringLiteral("malformed period"));
    if (*id != kDeviceBookId) {
        const auto it = m_books.constFind(*id);
        if (it == m_books.cend() || !mayUse(*it, uid))
            return refused(QStringLiteral("no such book"));
        if (it->record.value(kUserId).toString() != uid)
            return refused(QStringLiteral("only the owner can clear the book"));
    }
    if (clearBills)
        clearBills(uid, *id, *start, *end);
    return ServerReply::ok();
}

ServerReply BookService::mergeBook(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    const std::optional<qint64> source = idField(r, kBookId);
    const std::optional<qint64> target = idField(r, QStringLiteral("did"));
    if (!source || !target)
        return refused(QStringLiteral("no such book"));
    if (*source == *target)
        return refused(QStringLiteral("the source and the target are the same book"));
    // Gives the reason to refuse a book, and none when the caller may merge it, so a value here
    // means failure.
    const auto owned = [&](qint64 bookId) -> std::optional<QString> {
        if (bookId == kDeviceBookId)
            return std::nullopt;
        const auto it = m_books.constFind(bookId);
        if (it == m_books.cend() || !mayUse(*it, uid))
            return QStringLiteral("no such book");
        if (it->record.value(kUserId).toString() != uid)
            return QStringLiteral("only the owner can merge the book");
        return std::nullopt;
    };
    // Both books are checked before anything moves, so a refused target leaves the source as it
    // was.
    for (qint64 bookId : {*source, *target}) {
        if (const std::optional<QString> why = owned(bookId))
            return refused(*why);
    }
    if (moveBills)
        moveBills(uid, *source, *target);
    // Members carry over only between two ordinary books. The caller owns both, so no owner needs
    // adding, and addMember skips users already there: source members 8 and 9 with target member 9
    // add just 8.
    if (*source != kDeviceBookId && *target != kDeviceBookId) {
        for (const Member& m : QList<Member>(m_books[*source].members))
            addMember(*target, m.id, m.name);
    }
    // Told last, after the bills and members are dealt with. The source book itself is not dropped
    // here.
    if (onMerged)
        onMerged(uid, *source, *target);
    return ServerReply::ok();
}

} // namespace zv::server
