/*
 * Keeps the books in memory, mirrors them to the store, and answers requests to list and copy them
 * and to read the kind and cover catalogues. At construction the stored rows fill the book map,
 * the list order and the access rule, and then the handlers are registered. A later change goes to
 * the map first, then to the access rule where it concerns owners or members, and persist rewrites
 * the whole row. For reading, mayUse asks the access rule and viewOf builds the caller's picture
 * from the stored entry. Map, order list and access rule must therefore agree.
 */
#include "server/book_service.h"

#include "core/clock.h"

#include <QJsonArray>

#include <algorithm>

namespace zv::server {

namespace {

const QString kKind = QStringLiteral("book");
const QString kBookId = QStringLiteral("bookid");
const QString kUserId = QStringLiteral("userid");

ServerReply refused(const QString& why)
{
    return ServerReply::error(1001, why);
}

// Gives 0 when the id is missing or is not a whole JSON number, so the text "12" counts as no id
// too. The constructor and putBook skip a record with id 0.
qint64 idOf(const QJsonObject& book)
{
    return book.value(kBookId).toInteger(0);
}

} // namespace

BookService::BookService(RequestRouter& server)
    : m_store(server.store()), m_access(server.access()), m_ids(server.ids())
{
    qint64 highest = 0;
    if (m_store) {
        for (const ServerStore::Row& row : m_store->rows(kKind)) {
            Stored stored;
            stored.record = row.body.value(QStringLiteral("record")).toObject();
            for (const QJsonValue& v : row.body.value(QStringLiteral("members")).toArray()) {
                const QJsonObject m = v.toObject();
                stored.members.append(
                    {m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("name")).toString()});
            }
            for (const QJsonValue& v : row.body.value(QStringLiteral("hidden")).toArray())
                stored.hiddenFor.insert(v.toString());
            const qint64 id = idOf(stored.record);
            if (id == 0)
                continue;
            highest = std::max(highest, id);
            m_books.insert(id, stored);
            m_order.append(id);
            // Access is rebuilt from the owner and members in each row, so mayUse answers for
            // loaded books as it did before the restart.
            m_access.putBook(id, stored.record.value(kUserId).toString());
            for (const Member& m : std::as_const(stored.members))
                m_access.addMember(id, m.id);
        }
    }
    // Reports the largest loaded id so that copy does not hand out the id of a stored book: with
    // books 4 and 9 loaded, 9 is reported. Without a positive id there is nothing to report.
    if (highest > 0)
        m_ids.passed(AccessRule::kBookSequence, highest);
    // This listener and the handlers registered below keep a pointer to the service, so it must
    // outlive their use.
    m_access.onUserRemoved([this](const QString& userId) { removeUser(userId); });
    loadInvites();
    registerActions(server);
    registerEditActions(server);
    registerAdminActions(server);
}

QJsonObject BookService::book(qint64 id, const QString& ownerId, const QString& name, qint64 createtime,
                                  std::optional<int> sort, const QString& cover)
{
    QJsonObject b{{kBookId, id},
                  {kUserId, ownerId},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("cover"), cover},
                  {QStringLiteral("createtime"), createtime},
                  {QStringLiteral("type"), 0}};
    // A missing sort is written as JSON null, so the key is present and differs from a sort of 0.
    b.insert(QStringLiteral("sort"), sort ? QJsonValue(*sort) : QJsonValue(QJsonValue::Null));
    return b;
}

void BookService::putBook(const QJsonObject& book)
{
    const qint64 id = idOf(book);
    if (id == 0)
        return;
    // Must come before m_books[id], which creates the entry; otherwise a new book would not reach
    // m_order and would be missing from the list. An existing book keeps its place.
    if (!m_books.contains(id))
        m_order.append(id);
    m_books[id].record = book;
    m_ids.passed(AccessRule::kBookSequence, id);
    m_access.putBook(id, book.value(kUserId).toString());
    persist(id);
}

void BookService::addMember(qint64 bookId, const QString& userId, const QString& name)
{
    auto it = m_books.find(bookId);
    // The owner is not kept as a member, since memberList puts the owner first and would then list
    // the same user twice.
    if (it == m_books.end() || userId == it->record.value(kUserId).toString())
        return;
    for (const Member& m : std::as_const(it->members)) {
        // Adding a user again changes nothing, not even the stored name.
        if (m.id == userId)
            return;
    }
    it->members.append({userId, name});
    m_access.addMember(bookId, userId);
    persist(bookId);
}

// Does not ask whether the user may use the book; changeVisible settles that before it calls. An
// unknown book is ignored.
void BookService::setHidden(qint64 bookId, const QString& userId, bool hidden)
{
    auto it = m_books.find(bookId);
    if (it == m_books.end())
        return;
    if (hidden)
        it->hiddenFor.insert(userId);
    else
        it->hiddenFor.remove(userId);
    persist(bookId);
}

std::optional<QJsonObject> BookService::bookFor(qint64 bookId, const QString& userId) const
{
    const auto it = m_books.constFind(bookId);
    if (it == m_books.cend() || !mayUse(*it, userId))
        return std::nullopt;
    return viewOf(*it, userId);
}

// The access rule decides, not the book's own member list. A member change that m_access is not
// told of would list a user who is refused, or the reverse.
bool BookService::mayUse(const Stored& book, const QString& userId) const
{
    return m_access.roleIn(idOf(book.record), userId) != AccessRule::Role::None;
}

QJsonObject BookService::memberJson(qint64 bookId, const QString& userId, const QString& storedName) const
{
    // The name from nameOf wins, then the stored one, then the id: user 42 stored as "Guest" is
    // listed as "Guest" when nameOf gives nothing, and as "42" when the stored name is empty too.
    QString name = nameOf ? nameOf(userId) : QString();
    if (name.isEmpty())
        name = storedName.isEmpty() ? userId : storedName;
    return QJsonObject{{kBookId, bookId}, {QStringLiteral("id"), userId}, {QStringLiteral("name"), name}};
}

QJsonArray BookService::memberList(const Stored& book) const
{
    const qint64 id = idOf(book.record);
    QJsonArray list;
    list.append(memberJson(id, book.record.value(kUserId).toString(), QString()));
    for (const Member& m : book.members)
        list.append(memberJson(id, m.id, m.name));
    return list;
}

// Works on a copy of the record, so the keys that depend on the viewer are not saved with the
// book. The count includes the owner: a book with two members gives 3.
QJsonObject BookService::viewOf(const Stored& book, const QString& userId) const
{
    QJsonObject view = book.record;
    const QString owner = book.record.value(kUserId).toString();
    const QJsonArray members = memberList(book);
    view.insert(QStringLiteral("members"), members);
    view.insert(QStringLiteral("membercount"), members.size());
    view.insert(QStringLiteral("visible"), book.hiddenFor.contains(userId) ? 0 : 1);
    if (owner != userId)
        view.insert(QStringLiteral("memberid"), userId);
    return view;
}

// Writes the whole entry, so it must follow the last change to it. The id must exist, since the
// lookup with [] would create an empty book. The constructor reads back the same keys.
void BookService::persist(qint64 bookId)
{
    if (!m_store)
        return;
    const Stored& book = m_books[bookId];
    QJsonArray members;
    for (const Member& m : book.members)
        members.append(QJsonObject{{QStringLiteral("id"), m.id}, {QStringLiteral("name"), m.name}});
    QJsonArray hidden;
    for (const QString& user : book.hiddenFor)
        hidden.append(user);
    m_store->put(kKind, book.record.value(kUserId).toString(), QString::number(bookId),
                 QJsonObject{{QStringLiteral("record"), book.record},
                             {QStringLiteral("members"), members},
                             {QStringLiteral("hidden"), hidden}});
}

void BookService::registerActions(RequestRouter& server)
{
    // Unlike the wrapper of the admin actions, this one does not check for a signed-in caller;
    // copy does that itself.
    const auto guarded = [this](ServerReply (BookService::*handler)(const ServerRequest&)) {
        return [this, handler](const ServerRequest& r) {
            if (m_failCode != 0)
                return ServerReply::error(m_failCode, QStringLiteral("failed"));
            return (this->*handler)(r);
        };
    };
    // list is a const method and does not fit the pointer type that guarded takes, so the check is
    // repeated here.
    server.setHandler(QStringLiteral("book"), QStringLiteral("list"), [this](const ServerRequest& r) {
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
        return list(r);
    });
    server.setHandler(QStringLiteral("book"), QStringLiteral("copy"), guarded(&BookService::copy));
    server.setHandler(QStringLiteral("book"), QStringLiteral("typeList"), [this](const ServerRequest& r) {
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
        QJsonArray list;
        // The hook is looked up on each request, so it may be set after construction.
        for (const QJsonObject& type : typesFor ? typesFor(r) : m_types)
            list.append(type);
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
    });
    server.setHandler(
        QStringLiteral("settings"), QStringLiteral("headimages"), [this](const ServerRequest& r) {
            if (m_failCode != 0)
                return ServerReply::error(m_failCode, QStringLiteral("failed"));
            return ServerReply::ok(QJsonObject{
                {QStringLiteral("list"), QJsonArray::fromStringList(coversFor ? coversFor(r) : m_covers)}});
        });
}

ServerReply BookService::list(const ServerRequest& r) const
{
    bool ok = false;
    const int filter = r.field(QStringLiteral("t")).toInt(&ok);
    // toInt gives 0 for bad text, which is also the filter for hidden books, so ok must be tested
    // as well.
    if (!ok || filter < -1 || filter > 1)
        return refused(QStringLiteral("unknown visibility"));
    const QString uid = r.field(QStringLiteral("uid"));
    QJsonArray list;
    for (qint64 id : m_order) {
        const Stored& book = m_books[id];
        if (!mayUse(book, uid))
            continue;
        const QJsonObject view = viewOf(book, uid);
        // The filter and "visible" use the same 0 and 1: with t 0, a book the caller has hidden
        // stays in and a shown one is skipped.
        if (filter != -1 && view.value(QStringLiteral("visible")).toInt() != filter)
            continue;
        list.append(view);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
}

ServerReply BookService::copy(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return ServerReply::nested(40005, QStringLiteral("not signed in"));
    bool ok = false;
    const qint64 sourceId = r.field(QStringLiteral("v")).toLongLong(&ok);
    const auto source = ok ? m_books.constFind(sourceId) : m_books.cend();
    if (source == m_books.cend() || !mayUse(*source, uid))
        return refused(QStringLiteral("no such book"));
    // Copied before the insert below, which can invalidate the source iterator. Keys not replaced
    // here, such as name and cover, carry over.
    QJsonObject record = source->record;
    const qint64 newId = m_ids.next(AccessRule::kBookSequence, AccessRule::kFirstBookId);
    record.insert(kBookId, newId);
    record.insert(kUserId, uid);
    record.insert(QStringLiteral("createtime"), now ? now() : Clock::instance().nowSec());
    record.insert(QStringLiteral("sort"), QJsonValue(QJsonValue::Null));
    m_books.insert(newId, Stored{record, {}, {}});
    m_order.append(newId);
    m_access.putBook(newId, uid);
    persist(newId);
    // Told once the new book is in memory, known to the access rule and stored, so the listener
    // can already use the new id.
    if (onCopied)
        onCopied(uid, sourceId, newId);
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), viewOf(m_books[newId], uid)}});
}

} // namespace zv::server
