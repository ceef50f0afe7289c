// The book actions that change books: saving a book, invitation codes and
// joining a book by its code.
#include "server/book_service.h"

#include "core/clock.h"

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace zv::server {

namespace {

const QString kKind = QStringLiteral("book");
const QString kInviteKind = QStringLiteral("book_invite");
const QString kDefaultKind = QStringLiteral("book_default");
const QString kBookId = QStringLiteral("bookid");
const QString kUserId = QStringLiteral("userid");
constexpr int kMaxNameLength = 24;
constexpr qint64 kDeviceBookId = -1;

ServerReply refused(const QString& why)
{
    return ServerReply::error(1001, why);
}

ServerReply notSignedIn()
{
    return ServerReply::nested(40005, QStringLiteral("not signed in"));
}

/// The month-start option of a form: null, or "m" and a day of 2 to 28.
std::optional<QJsonValue> rangeOf(const QJsonObject& form)
{
    const QJsonValue range = form.value(QStringLiteral("range"));
    // A missing range and an explicit null both mean that no month start is chosen. They come back
    // as a JSON null inside the optional, while an empty optional means the form must be refused.
    if (range.isNull() || range.isUndefined())
        return QJsonValue(QJsonValue::Null);
    static const QRegularExpression pattern(QStringLiteral("^m([0-9]{1,2})$"));
    const QRegularExpressionMatch match = pattern.match(range.toString());
    if (!range.isString() || !match.hasMatch())
        return std::nullopt;
    // The pattern lets through one or two digits, so the day still needs its bounds: "m1" and
    // "m31" match but are refused, and "m15" gives 15 and passes.
    const int day = match.captured(1).toInt();
    if (day < 2 || day > 28)
        return std::nullopt;
    return range;
}

// Wraps a range already checked by rangeOf in the form a book record keeps: "m5" becomes
// {"range":"m5"}, and a null range makes the whole config null.
QJsonValue configOf(const QJsonValue& range)
{
    if (range.isNull())
        return QJsonValue(QJsonValue::Null);
    return QJsonObject{{QStringLiteral("range"), range}};
}

} // namespace

// Wraps the four handlers in one guard and registers them under "book". The guard reads m_failCode
// at call time, so a code set after registration still takes effect. The handlers capture this, so
// the service has to stay alive as long as the router can call them.
void BookService::registerEditActions(RequestRouter& server)
{
    const auto guarded = [this](auto handler) {
        // The handler is captured by copy because the returned function outlives this call.
        return [this, handler](const ServerRequest& r) {
            if (m_failCode != 0)
                return ServerReply::error(m_failCode, QStringLiteral("failed"));
            return handler(r);
        };
    };
    server.setHandler(QStringLiteral("book"), QStringLiteral("submit"),
                      guarded([this](const ServerRequest& r) { return submit(r); }));
    server.setHandler(QStringLiteral("book"), QStringLiteral("invitecode"),
                      guarded([this](const ServerRequest& r) { return inviteCode(r); }));
    server.setHandler(QStringLiteral("book"), QStringLiteral("infobycode"),
                      guarded([this](const ServerRequest& r) { return infoByCode(r); }));
    server.setHandler(QStringLiteral("book"), QStringLiteral("addbycode"),
                      guarded([this](const ServerRequest& r) { return addByCode(r); }));
}

// Fills the invitation and default-book maps from the store, and leaves them as they are without
// one. Codes that have run out are loaded too: readers check the expiry themselves, and the next
// inviteCode call sweeps them out.
void BookService::loadInvites()
{
    if (!m_store)
        return;
    for (const ServerStore::Row& row : m_store->rows(kInviteKind)) {
        // A missing expiry reads as 0, which counts as run out.
        m_invites.insert(row.key, Invite{row.body.value(kBookId).toInteger(0),
                                         row.body.value(QStringLiteral("expires")).toInteger(0)});
    }
    // The default books share one row key, "-1", so the row's owner tells them apart.
    for (const ServerStore::Row& row : m_store->rows(kDefaultKind))
        m_defaultBooks.insert(row.owner, row.body);
}

// The now hook counts in seconds, so its value is scaled: 1714521600 becomes 1714521600000.
// Without the hook the shared clock is used, which already gives milliseconds.
qint64 BookService::nowMs() const
{
    return now ? now() * 1000 : Clock::instance().nowMs();
}

// Searches the codes from the book's side. A book can have several live codes, since inviteCode
// adds one without dropping the earlier ones; the first one met is returned.
std::optional<QString> BookService::codeOf(qint64 bookId) const
{
    const qint64 at = nowMs();
    for (auto it = m_invites.cbegin(); it != m_invites.cend(); ++it) {
        if (it->bookId == bookId && it->expiresMs > at)
            return it.key();
    }
    return std::nullopt;
}

// Resolves a code for infoByCode and addByCode. A code whose expiry equals the current time has
// already run out. The book must also still exist, which lets callers index m_books with the
// result without creating an empty entry.
std::optional<qint64> BookService::bookOfCode(const QString& code) const
{
    const auto it = m_invites.constFind(code);
    if (it == m_invites.cend() || it->expiresMs <= nowMs() || !m_books.contains(it->bookId))
        return std::nullopt;
    return it->bookId;
}

// Checks the whole form first and then takes one of three paths: no "bookid" creates a book, -1
// saves the user's default book, and another id edits an existing one. Since the checks come
// before the split, submitDefault can rely on them.
ServerReply BookService::submit(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return refused(QStringLiteral("malformed book"));
    const QJsonObject form = doc.object();
    const QString name = form.value(QStringLiteral("name")).toString().trimmed();
    // The length is measured after trimming, so a name of blanks counts as empty.
    if (name.isEmpty() || name.size() > kMaxNameLength)
        return refused(QStringLiteral("the name must hold 1 to 24 characters"));
    const QJsonValue cover = form.value(QStringLiteral("cover"));
    if (!cover.isString() && !cover.isNull() && !cover.isUndefined())
        return refused(QStringLiteral("malformed cover"));
    const std::optional<QJsonValue> range = rangeOf(form);
    if (!range)
        return refused(QStringLiteral("unknown month start"));
    const QJsonValue type = form.value(QStringLiteral("type"));
    // An explicit null is refused here, unlike for the cover. The type is used only when a book is
    // created; an edit leaves the stored one alone.
    if (!type.isUndefined() && !type.isDouble())
        return refused(QStringLiteral("unknown book type"));

    const QJsonValue idValue = form.value(kBookId);
    if (!idValue.isUndefined()) {
        if (!idValue.isDouble())
            return refused(QStringLiteral("no such book"));
        const qint64 id = idValue.toInteger(0);
        if (id == -1)
            return submitDefault(uid, form);
        auto it = m_books.find(id);
        // A book the user may not use gets the same answer as one that does not exist, so the
        // reply does not reveal which ids are taken.
        if (it == m_books.end() || !mayUse(*it, uid))
            return refused(QStringLiteral("no such book"));
        // Joined members pass mayUse, so ownership needs its own check.
        if (it->record.value(kUserId).toString() != uid)
            return refused(QStringLiteral("only the owner can edit the book"));
        // An edit replaces these three values as a whole: leaving out the cover or the range
        // clears it to null. The other members of the record stay untouched.
        it->record.insert(QStringLiteral("name"), name);
        it->record.insert(QStringLiteral("cover"), cover.isString() ? cover : QJsonValue(QJsonValue::Null));
        it->record.insert(QStringLiteral("config"), configOf(*range));
        // persist is given just the id, so the entry in m_books must hold the new values before
        // this call.
        persist(id);
        return ServerReply::ok(QJsonObject{{QStringLiteral("v"), viewOf(*it, uid)}});
    }

    const qint64 newId = m_ids.next(AccessRule::kBookSequence, AccessRule::kFirstBookId);
    QJsonObject record = book(newId, uid, name, nowMs() / 1000);
    record.insert(QStringLiteral("cover"), cover.isString() ? cover : QJsonValue(QJsonValue::Null));
    record.insert(QStringLiteral("sort"), QJsonValue(QJsonValue::Null));
    record.insert(QStringLiteral("config"), configOf(*range));
    if (type.isDouble()) {
        const int kind = type.toInt();
        record.insert(QStringLiteral("type"), kind);
        // A type number not found in m_types is still stored, but the record then gets no
        // "typename" from here.
        for (const QJsonObject& t : std::as_const(m_types)) {
            if (t.value(QStringLiteral("type")).toInt(-1) == kind)
                record.insert(QStringLiteral("typename"), t.value(QStringLiteral("name")));
        }
    }
    // A new book has to be entered in the map, in the order list and in the access rule. Other
    // services, such as the budgets, ask the access rule who owns a book and who may use it.
    m_books.insert(newId, Stored{record, {}, {}});
    m_order.append(newId);
    m_access.putBook(newId, uid);
    persist(newId);
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), viewOf(m_books[newId], uid)}});
}

ServerReply BookService::submitDefault(const QString& uid, const QJsonObject& form)
{
    // Every user's device book is -1: it is kept per user, apart from the shared books.
    QJsonObject record = m_defaultBooks.value(uid);
    // The first save starts from a fresh record; later ones build on the stored record, so members
    // not set below keep their values.
    if (record.isEmpty())
        record = book(kDeviceBookId, uid, QString(), nowMs() / 1000);
    record.insert(QStringLiteral("name"), form.value(QStringLiteral("name")).toString().trimmed());
    const QJsonValue cover = form.value(QStringLiteral("cover"));
    record.insert(QStringLiteral("cover"), cover.isString() ? cover : QJsonValue(QJsonValue::Null));
    // The dereference relies on submit having refused a form with a bad range. A new caller would
    // have to make that check first.
    record.insert(QStringLiteral("config"), configOf(*rangeOf(form)));
    record.insert(QStringLiteral("visible"), 1);
    m_defaultBooks.insert(uid, record);
    if (m_store)
        m_store->put(kDefaultKind, uid, QStringLiteral("-1"), record);
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), record}});
}

// Lets the owner draw a new code for a book. Codes drawn earlier for the same book stay valid
// until they expire.
ServerReply BookService::inviteCode(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    bool ok = false;
    const qint64 id = r.field(kBookId).toLongLong(&ok);
    if (ok && id == -1)
        return refused(QStringLiteral("the default book cannot be shared"));
    // A "bookid" that is not a number skips the lookup, since the failed conversion yields 0,
    // which must not be taken for an id.
    const auto it = ok ? m_books.constFind(id) : m_books.cend();
    if (it == m_books.cend() || !mayUse(*it, uid))
        return refused(QStringLiteral("no such book"));
    if (it->record.value(kUserId).toString() != uid)
        return refused(QStringLiteral("only the owner can invite"));
    const qint64 at = nowMs();
    // Drop what has run out, so the codes in use stay few.
    for (auto i = m_invites.begin(); i != m_invites.end();) {
        if (i->expiresMs <= at) {
            // The store row goes first because its key is read through the iterator, which erase
            // invalidates.
            if (m_store)
                m_store->remove(kInviteKind, QString(), i.key());
            i = m_invites.erase(i);
        } else {
            ++i;
        }
    }
    QString code;
    do {
        // The upper bound is exclusive, so codes run from 10000000 to 99999999: eight digits with
        // no leading zero. The loop draws again while the code is already in use.
        code = QString::number(QRandomGenerator::system()->bounded(10'000'000, 100'000'000));
    } while (m_invites.contains(code));
    const Invite invite{id, at + kCodeLifeMs};
    m_invites.insert(code, invite);
    if (m_store)
        m_store->put(kInviteKind, QString(), code,
                     QJsonObject{{kBookId, id}, {QStringLiteral("expires"), invite.expiresMs}});
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), code}});
}

// Returns the refusal to send while the user or the client has to wait, whichever wait is longer.
// The "client:" prefix keeps client keys apart from user ids in the shared guard.
std::optional<ServerReply> BookService::codeWait(const ServerRequest& r) const
{
    const qint64 wait = std::max(m_codeGuard.waitMs(r.userId), m_codeGuard.waitMs(QStringLiteral("client:") + r.client));
    if (wait <= 0)
        return std::nullopt;
    // Rounds up to whole seconds, so 1500 ms is shown as 2 and a wait of 1 ms as 1 rather than 0.
    return ServerReply::error(kTooManyCodes, QStringLiteral("too many wrong invitation codes; try again in %1 s")
                                                 .arg((wait + 999) / 1000));
}

// Counts a wrong code against the user and the client alike, under the same keys that codeWait
// reads. The two must be changed together.
void BookService::codeFailed(const ServerRequest& r)
{
    m_codeGuard.failed(r.userId);
    m_codeGuard.failed(QStringLiteral("client:") + r.client);
}

// Shows the book behind a code without joining it. The wait is checked before the code, so even a
// right code is refused while it lasts.
ServerReply BookService::infoByCode(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    if (auto wait = codeWait(r))
        return *wait;
    const std::optional<qint64> id = bookOfCode(r.field(QStringLiteral("v")).trimmed());
    if (!id) {
        codeFailed(r);
        return refused(QStringLiteral("the invitation code is wrong or has expired"));
    }
    QJsonObject view = viewOf(m_books[*id], uid);
    // The preview leaves out "memberid", which the reply of addByCode keeps.
    view.remove(QStringLiteral("memberid"));
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), view}});
}

// Joins the caller to the book behind a code. The code is not used up, so others can join with it
// until it expires.
ServerReply BookService::addByCode(const ServerRequest& r)
{
    const QString uid = r.field(QStringLiteral("uid"));
    if (uid.isEmpty())
        return notSignedIn();
    if (auto wait = codeWait(r))
        return *wait;
    const std::optional<qint64> id = bookOfCode(r.field(QStringLiteral("v")).trimmed());
    if (!id) {
        codeFailed(r);
        return refused(QStringLiteral("the invitation code is wrong or has expired"));
    }
    m_codeGuard.succeeded(uid);
    const Stored& stored = m_books[*id];
    // The owner is turned away before addMember, so an owner never becomes a member of their own
    // book this way.
    if (stored.record.value(kUserId).toString() == uid)
        return refused(QStringLiteral("you created this book"));
    // Joining twice keeps one membership.
    addMember(*id, uid);
    // The view is built after addMember so that it reflects the new membership.
    return ServerReply::ok(QJsonObject{{QStringLiteral("v"), viewOf(m_books[*id], uid)}});
}

} // namespace zv::server
