#pragma once

#include "server/request_router.h"
#include "server/server_reply.h"

#include <QFuture>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <list>
#include <memory>
#include <optional>

namespace zv::server {

class BillSyncServer;
struct ImportCsvBills;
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
///   file's name (its extension picks the reader), "bookid" a book the
///   caller may use (-1: the default book; the router's `AccessRule`),
///   "assetid" an account of the user for every bill (optional). CSV files
///   are read (quoted fields, commas and line breaks inside quotes, a
///   byte-order mark), xlsx and xls workbooks by their first sheet; the
///   header row is found by its column titles. A workbook that cannot be
///   read is refused with `kUnsupportedFile`, a key or a file already
///   imported with code 8888 carrying {"code": 8001}, an amount beyond what
///   the app can enter with `kBadAmount` naming its row. Answers {"pack": the
///   batch with at most `kPreviewBills` bills and "skipped", the rows that
///   could not become bills with their reasons}.
/// - "confirmresult": "did" a waiting batch of the user, "v" "true" (or 1)
///   to confirm, "false" (or 0) to cancel. Confirming creates the new
///   categories and accounts, stores the bills and answers {"cates"}; a
///   cancel drops the batch and answers an empty object.
/// - "packs": the user's batches, newest first, without their bills.
/// - "deletepack": "did" a batch of the user; drops it and deletes its
///   bills from the bill store.
/// Unknown batches answer `kNotFound`, missing or malformed fields
/// `kBadField`.
///
/// A large file must not hold up the other users: the file is read on a
/// worker thread of the service's own readers (a user at a time, so one
/// user's files never take every reader), and a batch's bills are stored and confirmed in steps
/// between other requests (each step a transaction of its own, a record
/// per bill and one per new category book or account), the reply coming
/// when the last step is done: the new categories and accounts first, a
/// batch at a time, then the bills chunk by chunk. The bills of a waiting
/// batch are kept in chunks. A confirmation cut short by a stopped service
/// goes on at the next start where its last committed step left it; a name
/// the book or the user already holds is never made again, so a resumed
/// confirmation neither doubles nor loses a category or an account. Ids
/// come from the router's id sequences.
class ImportService final
{
public:
    static constexpr int kNotSignedIn = 4001;
    static constexpr int kBadField = 1001;
    static constexpr int kNotFound = 1002;
    static constexpr int kRepeatFile = 8001;
    static constexpr int kUnsupportedFile = 8002;
    static constexpr int kNoBills = 8003;
    static constexpr int kBadAmount = 8004;
    static constexpr int kTooLarge = 8005;
    static constexpr int kBusy = 8006;
    static constexpr int kPreviewBills = 50;
    /// Bills per stored chunk of a waiting batch.
    static constexpr int kChunkBills = 500;

    /// The application's own CSV export. Its bills carry this id as their
    /// source, which tells them apart from the app's recurring bills (1,
    /// 120), installments (121) and bills recorded by hand (0); a file
    /// submitted under the id it was once listed by, 1, is read as this.
    static constexpr qint64 kZelvik = 2;
    static constexpr qint64 kZelvikFormerId = 1;
    static constexpr qint64 kAlipay = 66;
    static constexpr qint64 kWeChat = 102;

    static constexpr qint64 kFirstPackId = 5001;
    static constexpr qint64 kFirstBillId = 7'500'000'000'000'000'000LL;
    static constexpr qint64 kFirstCategoryId = 6'600'000'000'000'000'000LL;
    static constexpr qint64 kFirstAssetId = 6'700'000'000'000'000'000LL;

    ImportService(RequestRouter& server, ObjectStorage& storage, BillSyncServer& bills);
    ~ImportService();
    Q_DISABLE_COPY_MOVE(ImportService)

    /// The start of the platforms' icon addresses; the icons are served
    /// under it ("icons/import/<id>.svg") when set before `serveIcons`.
    QString iconBase;
    void serveIcons();

    /// The book's categories in server form (trees with "sublist"); none
    /// known when unset.
    std::function<QList<QJsonObject>(const QString& userId, qint64 bookId)> categoriesOf;
    /// Gives a book that has no category tree yet its default tree, in the
    /// language of the import's request ("Clang"), before the import looks
    /// its categories up: the import's names then match the defaults rather
    /// than being made beside them.
    std::function<void(const QString& userId, qint64 bookId, const QString& language)> seedCategories;
    /// Hears of the categories a confirmation created, per book; the
    /// language of the request that asked for them ("Clang") comes along.
    std::function<void(const QString& userId, qint64 bookId, const QList<QJsonObject>& added,
                       const QString& language)>
        onCategories;
    /// The user's accounts in server form; none known when unset.
    std::function<QList<QJsonObject>(const QString& userId)> assetsOf;
    /// Hears of each account a confirmation created.
    std::function<void(const QString& userId, const QJsonObject& asset)> onAsset;
    /// Epoch seconds of now (the shared clock when unset).
    std::function<qint64()> now;
    /// The user's base currency code; a bill in another currency keeps its
    /// code. Unset: every currency is kept as it is written.
    std::function<QString(const QString& userId)> baseCurrencyOf;

    /// The user's batches as "packs" lists them.
    QList<QJsonObject> packsOf(const QString& userId) const;
    /// Answers the next calls of the action with this code (0: normally).
    void failWith(const QString& action, int code) { m_fail[action] = code; }
    int calls(const QString& action) const { return m_calls.value(action); }
    /// Whether work of a batch is under way (a file being read, a batch being stored or confirmed).
    bool busy() const { return m_running > 0; }

    /// Test switch: while held, each step of the long work does one piece
    /// (a batch of names, a chunk of bills) and the next step waits until
    /// `allowSteps` lets it run; released, the waiting steps go on.
    void holdSteps(bool held);
    void allowSteps(int count);
    /// Steps waiting for `allowSteps`.
    int heldSteps() const { return int(m_parked.size()); }

private:
    struct Confirmation;
    /// One piece of long work: `step` runs until it answers false.
    struct Steps
    {
        std::function<bool()> step;
        std::function<void()> failed;
    };

    // Fields of a stored batch that the client never sees.
    static inline const QString kPackBills = QStringLiteral("_bills");
    static inline const QString kPackWaiting = QStringLiteral("_waiting");
    static inline const QString kPackConfirming = QStringLiteral("_confirming");
    static inline const QString kPackDigest = QStringLiteral("_digest");
    static inline const QString kPackAsset = QStringLiteral("_asset");
    static inline const QString kPackBook = QStringLiteral("_book");
    static inline const QString kPackChunks = QStringLiteral("_chunks");
    static inline const QString kPackFirstBill = QStringLiteral("_firstbill");
    static inline const QString kPackCates = QStringLiteral("_cates");
    static inline const QString kPackSubs = QStringLiteral("_subs");
    static inline const QString kPackAccounts = QStringLiteral("_accounts");
    static inline const QString kPackLanguage = QStringLiteral("_clang");
    static inline const QString kPackCateIds = QStringLiteral("_cateids");
    static inline const QString kPackSubIds = QStringLiteral("_subids");
    static inline const QString kPackAccountIds = QStringLiteral("_accountids");
    static inline const QString kPackCatesAnswer = QStringLiteral("_catesanswer");
    static inline const QString kPackPrepareAt = QStringLiteral("_prepareat");
    static inline const QString kPackPrepared = QStringLiteral("_prepared");
    static inline const QString kImportProgressKind = QStringLiteral("import_progress");
    static inline const QString kImportKeyKind = QStringLiteral("import_key");
    // The record of a key: a body that is never empty, as an absent record's is.
    static inline const QJsonObject kKeyMark{{QStringLiteral("v"), 1}};
    static inline const QString kPackSequence = QStringLiteral("import_pack");
    static inline const QString kBillSequence = QStringLiteral("import_bill");
    static inline const QString kCategorySequence = QStringLiteral("import_category");
    static inline const QString kAssetSequence = QStringLiteral("import_asset");

    static QString keyDigest(const QString& key);
    static bool wantsChinese(const ServerRequest& r);
    static QString text(const ServerRequest& r, const char* zh, const char* en);
    static QString platformName(const ServerRequest& r, qint64 platform);

    ServerReply platforms(const ServerRequest& r);
    ServerReply submit(const ServerRequest& r);
    ServerReply confirm(const ServerRequest& r);
    ServerReply packs(const ServerRequest& r);
    ServerReply remove(const ServerRequest& r);
    std::optional<ServerReply> refused(const QString& action, const ServerRequest& r);

    // import_service_steps.cpp
    /// Goes on with a read file: the batch's bills, its chunks and its record, in steps.
    void submitRead(const ServerRequest& r, const std::optional<ImportCsvBills>& parsed, const QString& key,
                    const QString& digest, qint64 bookId, qint64 assetId, qint64 platform);
    /// Confirms a waiting batch in steps; `request` is answered at the end (none when resumed at start).
    void startConfirmation(const QString& userId, qint64 packId, std::optional<ServerRequest> request);
    /// Makes the categories and accounts a confirmation needs, a batch at a
    /// time until the step's time is up; true once all are made.
    bool prepare(Confirmation& c, const QElapsedTimer& clock);
    /// The ids the book and the user already hold by name, and those an
    /// earlier form of the service made for the batch.
    void lookUpNames(Confirmation& c, const QJsonObject& pack);
    /// Stores one chunk of a confirmation's bills.
    void confirmChunk(Confirmation& c, const QJsonArray& bills);
    /// Calls `step` between other requests, each call in a transaction of its
    /// own, until it answers false; `failed` hears of a step that could not be committed.
    void stepwise(std::function<bool()> step, std::function<void()> failed);
    void schedule(Steps* steps);
    void runStep(Steps* steps);
    /// Whether a step that has done a piece (`didSome`) may do another.
    bool stepHasTime(const QElapsedTimer& clock, bool didSome) const;
    /// Whether the next step should wait a moment for requests that came in
    /// since the last one, whose replies need a few more turns of the loop.
    bool letOthersFirst();
    /// Answers the submission of the user's file being read, and each retry
    /// of it, and ends the reading.
    void answerReading(const ServerRequest& r, const ServerReply& reply);

    qint64 nowSec() const;
    void keep(const QString& userId, const QJsonObject& pack);
    void forget(const QString& userId, qint64 packId);
    QJsonObject* packOf(const QString& userId, qint64 packId);
    static QJsonObject listed(const QJsonObject& pack);
    QString chunkKey(qint64 packId, int chunk) const;
    void putChunk(const QString& userId, qint64 packId, int chunk, const QJsonArray& bills);
    QJsonArray chunk(const QString& userId, qint64 packId, int chunk) const;
    /// Chunk `at` of `chunks` for a confirmation: read ahead when it was, else
    /// read now. With a store the chunk after it is read too, and parsed
    /// beside this one's confirmation.
    QJsonArray takeChunk(const QString& userId, qint64 packId, int at, int chunks);
    void dropChunks(const QString& userId, const QJsonObject& pack);
    void removeUser(const QString& userId);
    void load();

    RequestRouter& m_server;
    ObjectStorage& m_storage;
    BillSyncServer& m_bills;
    ServerStore* m_store = nullptr;
    // The context of the steps and of the worker's result: gone with the service.
    QObject m_context;
    QHash<QString, QList<QJsonObject>> m_packs; // user -> batches, oldest first, without their bills
    QHash<QString, QJsonArray> m_chunks;        // without a store: chunk key -> bills
    QHash<QString, QFuture<QJsonArray>> m_chunksAhead; // user and chunk key -> its bills being parsed
    QSet<QString> m_keys;                       // digests of the storage keys ever submitted, without a store
    /// The file of a user being read (and its batch stored), and the retries waiting for its answer.
    struct Reading
    {
        QString digest;
        qint64 bookId = -1;
        qint64 assetId = -1;
        QList<ServerRequest> retries;
    };
    QHash<QString, Reading> m_reading; // user -> the file being read
    std::list<std::unique_ptr<Steps>> m_steps;
    QList<Steps*> m_parked;
    bool m_held = false;
    int m_allowed = 0;
    QHash<QString, int> m_fail;
    QHash<QString, int> m_calls;
    int m_running = 0;
    quint64 m_requestsSeen = 0;
    QElapsedTimer m_waitingForOthers; // since the step first gave way to other requests
    // After the context: gone first, waiting for the files being read.
    QThreadPool m_readers;
    // Parses the chunk a confirmation takes next; apart from the files' readers, whose
    // work of seconds the confirmation would wait behind.
    QThreadPool m_chunkParser;
};

} // namespace zv::server
