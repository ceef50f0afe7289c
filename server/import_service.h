#pragma once

#include "server/server_reply.h"
#include "server/request_router.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace zv::server {

class BillSyncServer;
class ObjectStorage;

/// The "import" actions of the server: bill files of other platforms, which
/// the client has put into the object storage, become import batches
/// ("packs") that the user confirms or cancels; confirmed bills are the
/// user's bills of the bill store, so they reach the devices by the next
/// pull. Every action needs a signed-in caller whose "uid" is the token's
/// user (the server's own check, and code 4001 for an empty "uid").
///
/// - "platforms": the platforms whose files are read, {"list": [{id, name,
///   icon}]}, named in the caller's language.
/// - "submitfile": "v" the storage key of a file uploaded with an import
///   token (kind 3) of this user, "pt" a listed platform, "filename" the
///   file's name (its extension picks the reader), "bookid" the book (-1:
///   the default book), "assetid" an account of the user for every bill
///   (optional). CSV files are read whole (quoted fields, commas and line
///   breaks inside quotes, a byte-order mark); the header row is found by its
///   column titles. Excel files are refused with `kUnsupportedFile`, a key
///   or a file already imported with code 8888 carrying {"code": 8001}.
///   Answers {"pack": the batch with at most `kPreviewBills` bills}.
/// - "confirmresult": "did" a waiting batch of the user, "v" "true" (or 1)
///   to confirm, "false" (or 0) to cancel. Confirming creates the new
///   categories and accounts, stores the bills and answers {"cates"}; a
///   cancel drops the batch and answers an empty object.
/// - "packs": the user's batches, newest first, without their bills.
/// - "deletepack": "did" a batch of the user; drops it and deletes its
///   bills from the bill store.
/// Unknown batches answer `kNotFound`, missing or malformed fields
/// `kBadField`. With the server's store, batches, keys and counters are kept
/// there.
class ImportService final
{
public:
    static constexpr int kNotSignedIn = 4001;
    static constexpr int kBadField = 1001;
    static constexpr int kNotFound = 1002;
    static constexpr int kRepeatFile = 8001;
    static constexpr int kUnsupportedFile = 8002;
    static constexpr int kNoBills = 8003;
    static constexpr int kPreviewBills = 50;

    static constexpr qint64 kZelvik = 1;
    static constexpr qint64 kAlipay = 66;
    static constexpr qint64 kWeChat = 102;

    static constexpr qint64 kFirstPackId = 5001;
    static constexpr qint64 kFirstBillId = 7'500'000'000'000'000'000LL;
    static constexpr qint64 kFirstCategoryId = 6'600'000'000'000'000'000LL;
    static constexpr qint64 kFirstAssetId = 6'700'000'000'000'000'000LL;

    ImportService(RequestRouter& server, ObjectStorage& storage, BillSyncServer& bills);
    Q_DISABLE_COPY_MOVE(ImportService)

    /// The start of the platforms' icon addresses; the icons are served
    /// under it ("icons/import/<id>.svg") when set before `serveIcons`.
    QString iconBase;
    void serveIcons();

    /// The book's categories in server form (trees with "sublist"); none
    /// known when unset.
    std::function<QList<QJsonObject>(const QString& userId, qint64 bookId)> categoriesOf;
    /// Hears of the categories a confirmation created, per book.
    std::function<void(const QString& userId, qint64 bookId, const QList<QJsonObject>& added)> onCategories;
    /// The user's accounts in server form; none known when unset.
    std::function<QList<QJsonObject>(const QString& userId)> assetsOf;
    /// Hears of each account a confirmation created.
    std::function<void(const QString& userId, const QJsonObject& asset)> onAsset;
    /// Epoch seconds of now (the shared clock when unset).
    std::function<qint64()> now;

    /// The user's batches as "packs" lists them.
    QList<QJsonObject> packsOf(const QString& userId) const;
    /// Answers the next calls of the action with this code (0: normally).
    void failWith(const QString& action, int code) { m_fail[action] = code; }
    int calls(const QString& action) const { return m_calls.value(action); }

private:
    ServerReply platforms(const ServerRequest& r);
    ServerReply submit(const ServerRequest& r);
    ServerReply confirm(const ServerRequest& r);
    ServerReply packs(const ServerRequest& r);
    ServerReply remove(const ServerRequest& r);
    std::optional<ServerReply> refused(const QString& action, const ServerRequest& r);

    qint64 nowSec() const;
    /// The first of `count` new ids of the counter.
    qint64 next(const QString& counter, qint64 first, qint64 count = 1);
    void keep(const QString& userId, const QJsonObject& pack);
    void forget(const QString& userId, qint64 packId);
    QJsonObject* packOf(const QString& userId, qint64 packId);
    static QJsonObject listed(const QJsonObject& pack);

    RequestRouter& m_server;
    ObjectStorage& m_storage;
    BillSyncServer& m_bills;
    QHash<QString, QList<QJsonObject>> m_packs; // user -> batches, oldest first
    QSet<QString> m_keys;                       // storage keys ever submitted
    QHash<QString, qint64> m_counters;
    QHash<QString, int> m_fail;
    QHash<QString, int> m_calls;
};

} // namespace zv::server
