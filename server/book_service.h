#pragma once

#include "server/access_rule.h"
#include "server/attempt_guard.h"
#include "server/request_router.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace zv::server {

class BillSyncServer;

/// The "book" actions of the service and the book catalogues: a store
/// of books, each with its owner, its members (in the order they joined) and
/// the users who hid it.
///
/// - "book/list" ("uid", "t" -1 all, 1 shown, 0 hidden) gives the books the
///   caller owns or belongs to, each with its members, the member count, the
///   caller's visibility and "memberid" (the caller's id when a member).
///   The server's own check has refused a "uid" that is not the token's
///   user; an empty "uid" owns no books and gets an empty list; a "t" other
///   than -1, 0 or 1 is refused (code 1001).
/// - "book/copy" ("uid", "v" = a book id) makes a new book of the caller
///   with the source's name, cover, kind and options, shown, without sort
///   value, created now, and answers it in "v". It needs a signed-in caller
///   (nested code 40005) and a book the caller owns or belongs to (code 1001
///   otherwise, also for a missing or malformed id).
/// - "book/typeList" and "settings/headimages" answer the catalogues of
///   book kinds and cover addresses to anyone.
/// - "book/submit" ("uid", "v" = the book's JSON text) makes a new book of
///   the caller, or, with "bookid", changes the name, cover and month start
///   of a book the caller owns (the device's default book -1 is the
///   caller's own); the saved book comes back in "v". The name must hold 1
///   to 24 characters after trimming, "range" be null or "m2" to "m28".
/// - "book/invitecode" ("uid", "bookid") gives the owner of a shared-able
///   book (never -1) a new 8-digit code, valid 5 minutes on the clock.
/// - "book/infobycode" and "book/addbycode" ("uid", "v" = the code) show
///   the book of a live code, and add the caller to it as a member.
/// - "book/members" ("uid", "bookid") lists the owner and then the members
///   of a book the caller may use.
/// - "book/visible" ("uid", "bookid") hides the book for its owner, or shows
///   it again; "book/delete" deletes it with its members and codes; both
///   only for the owner and never for -1.
/// - "book/quit" ("uid", "bookid", "v" = the member who leaves): a member
///   leaves, or the owner removes another member; the owner never leaves.
/// - "data/clearbook" ("uid", "bookid", "start", "end" in epoch seconds,
///   both included) deletes the book's bills of every user of it (of -1
///   only the caller's) through `clearBills`; "data/mergebook" ("uid",
///   "bookid" the source, "did" the target, never the same) moves them
///   through `moveBills` and adds the source's members to the target. Both
///   need the caller to own the book (both books for a merge).
/// Every one of these needs a signed-in caller (nested code 40005); other
/// refusals answer code 1001 with the reason.
///
/// Every book and membership is told to the router's `AccessRule`, which
/// every other service asks. Members are listed with their names
/// (`nameOf`). Book ids come from the router's id sequence "book". A wrong
/// invitation code counts against the caller and its client address
/// (`AttemptGuard`): after a few, tries must wait, longer each time.
///
/// With the server's store the books live there. Counts nothing itself:
/// the server's request log has every call.
class BookService final
{
public:
    explicit BookService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(BookService)

    /// Stores a book in server JSON form ("bookid", "userid", "name",
    /// "cover", "createtime", "sort", "type", "typename", "config"); its
    /// owner is "userid". Members and hidden marks of an existing book stay.
    void putBook(const QJsonObject& book);
    /// Lets a user use the book (a member of a shared book).
    void addMember(qint64 bookId, const QString& userId, const QString& name = QString());
    /// Hides (or shows again) the book for one of its users.
    void setHidden(qint64 bookId, const QString& userId, bool hidden);
    /// Whether the book exists.
    bool hasBook(qint64 bookId) const { return m_books.contains(bookId); }
    /// The stored book as the user's list shows it; none when the user may not use it.
    std::optional<QJsonObject> bookFor(qint64 bookId, const QString& userId) const;
    void setTypes(const QList<QJsonObject>& types) { m_types = types; }
    /// The kinds for one request (by its language); `setTypes`'s when unset.
    std::function<QList<QJsonObject>(const ServerRequest&)> typesFor;
    void setCovers(const QStringList& covers) { m_covers = covers; }
    /// The covers for one request; `setCovers`'s when unset.
    std::function<QStringList(const ServerRequest&)> coversFor;

    /// Epoch seconds of a new book; the clock's by default.
    std::function<qint64()> now;
    /// Hears of a copied book (the category store copies its tree).
    std::function<void(const QString& userId, qint64 sourceId, qint64 newId)> onCopied;

    /// Deletes the bills of a book the caller sees with start <= time <= end.
    std::function<void(const QString& caller, qint64 bookId, qint64 start, qint64 end)> clearBills;
    /// Moves the bills of the source book the caller sees into the target.
    std::function<void(const QString& caller, qint64 sourceId, qint64 targetId)> moveBills;
    /// Hears of a merge (the category store copies the source's tree).
    std::function<void(const QString& userId, qint64 sourceId, qint64 targetId)> onMerged;
    /// Clears and moves through the bill store.
    void useBills(BillSyncServer& bills);

    /// The name a member is listed with (the account's nickname); the stored name, else the id, when unset.
    std::function<QString(const QString& userId)> nameOf;

    /// The live invitation code of a book, when one was handed out.
    std::optional<QString> codeOf(qint64 bookId) const;
    /// How long an invitation code stays valid.
    static constexpr qint64 kCodeLifeMs = 5 * 60 * 1000;

    /// Answers the next calls of every action with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
    /// The code of a refused invitation code while its caller must wait.
    static constexpr int kTooManyCodes = 1003;

    /// A book in server form.
    static QJsonObject book(qint64 id, const QString& ownerId, const QString& name, qint64 createtime,
                            std::optional<int> sort = std::nullopt, const QString& cover = QString());

private:
    struct Member
    {
        QString id;
        QString name;
    };
    struct Stored
    {
        QJsonObject record;
        QList<Member> members; // the owner is not listed here
        QSet<QString> hiddenFor;
    };

    struct Invite
    {
        qint64 bookId = 0;
        qint64 expiresMs = 0;
    };

    void registerActions(RequestRouter& server);
    void registerEditActions(RequestRouter& server);
    void registerAdminActions(RequestRouter& server);
    ServerReply members(const ServerRequest& r) const;
    ServerReply changeVisible(const ServerRequest& r);
    ServerReply deleteBook(const ServerRequest& r);
    ServerReply quit(const ServerRequest& r);
    ServerReply clearBook(const ServerRequest& r);
    ServerReply mergeBook(const ServerRequest& r);
    void loadInvites();
    ServerReply submit(const ServerRequest& r);
    ServerReply submitDefault(const QString& uid, const QJsonObject& form);
    ServerReply inviteCode(const ServerRequest& r);
    ServerReply infoByCode(const ServerRequest& r);
    ServerReply addByCode(const ServerRequest& r);
    /// The book of a live code; none for an unknown or expired one.
    std::optional<qint64> bookOfCode(const QString& code) const;
    qint64 nowMs() const;
    ServerReply list(const ServerRequest& r) const;
    ServerReply copy(const ServerRequest& r);
    bool mayUse(const Stored& book, const QString& userId) const;
    QJsonObject viewOf(const Stored& book, const QString& userId) const;
    QJsonObject memberJson(qint64 bookId, const QString& userId, const QString& storedName) const;
    /// The owner and then the members, each with the book, id and name.
    QJsonArray memberList(const Stored& book) const;
    void persist(qint64 bookId);
    /// Drops a book with its codes.
    void dropBook(qint64 bookId);
    /// The user's books go, and the user leaves every other book.
    void removeUser(const QString& userId);
    /// A refusal while the caller or its client must wait after wrong codes.
    std::optional<ServerReply> codeWait(const ServerRequest& r) const;
    void codeFailed(const ServerRequest& r);

    ServerStore* m_store = nullptr;
    AccessRule& m_access;
    IdSequences& m_ids;
    AttemptGuard m_codeGuard{5, 30'000, 3'600'000};
    QHash<qint64, Stored> m_books;
    QList<qint64> m_order; // the order the books were stored in
    QHash<QString, Invite> m_invites;           // code -> book and expiry
    QHash<QString, QJsonObject> m_defaultBooks; // user -> that user's book -1
    QList<QJsonObject> m_types;
    QStringList m_covers;
    int m_failCode = 0;
};

} // namespace zv::server
