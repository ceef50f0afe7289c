/*
 * Runs the import actions from upload to deletion. A submitted file passes its field, ownership
 * and repeat checks on the service's thread, is parsed on a pool thread, and comes back to
 * `submitRead`, which carries the batch on. A batch lives as a JSON object in `m_packs`, mirrored
 * to the store when there is one, while its bills sit apart in numbered chunks. The waiting and
 * confirming marks in that object decide what each action may do: a waiting batch can be confirmed
 * or cancelled, and one being confirmed can be neither confirmed again nor deleted. `load` must
 * run before requests arrive, as it fills `m_packs`.
 */
#include "server/import_service.h"

#include "core/clock.h"
#include "server/bill_sync_server.h"
#include "server/amount_limits.h"
#include "server/default_icons.h"
#include "server/import_csv_bills.h"
#include "server/import_skipped_rows.h"
#include "server/object_storage.h"

#include <QCryptographicHash>
#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace zv::server {

namespace {

const QString kImportCtrl = QStringLiteral("import");
const QString kImportKind = QStringLiteral("import_pack");
// Chunk records are owned by the user and keyed by `chunkKey`, apart from the batch's own record,
// so rewriting a batch's marks does not rewrite its bills.
const QString kImportChunkKind = QStringLiteral("import_bills");
// Read by `load` alone, which carries its contents over to the newer records and then removes it.
const QString kImportStateKind = QStringLiteral("import_state");
// `submit` refuses a storage key that does not start with this, before it asks the storage about
// it.
const QString kImportKeyPrefix = QStringLiteral("importfile/");

// One listed platform. The texts are plain UTF-8 literals, so they must go through
// `QString::fromUtf8`, as `importText` does.
struct ImportPlatformRow
{
    // The value a client sends as "pt", and the file name of the platform's icon.
    qint64 id;
    const char* zh;
    const char* en;
    // Written as it stands into the fill attribute of the SVG, so it must be a colour SVG
    // understands.
    const char* colour;
};

const QList<ImportPlatformRow>& importPlatforms()
{
    // Built once, at the first call. The order here is the order in which clients see the
    // platforms.
    static const QList<ImportPlatformRow> all{
        {ImportService::kAlipay, "支付宝", "Alipay", "#1677FF"},
        {ImportService::kWeChat, "微信支付", "WeChat Pay", "#07C160"},
        {ImportService::kZelvik, "Zelvik CSV", "Zelvik CSV", "#F5A623"},
    };
    return all;
}

// Gives nothing for an id that is not listed; `submit` relies on this to refuse such a "pt", after
// it has mapped the former id.
std::optional<ImportPlatformRow> importPlatformOf(qint64 id)
{
    for (const ImportPlatformRow& p : importPlatforms()) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

bool importWantsChinese(const ServerRequest& r)
{
    // A prefix match, so "zh", "zh-CN" and "zh_TW" all count as Chinese; a missing header or
    // another language gets English.
    return QString::fromLatin1(r.header("Clang")).startsWith(QLatin1String("zh"));
}

QString importText(const ServerRequest& r, const char* zh, const char* en)
{
    return QString::fromUtf8(importWantsChinese(r) ? zh : en);
}

qint64 importIdOf(const QJsonObject& o)
{
    // An object without a whole-number id gives -1, which is below every id the service hands out.
    return o.value(QStringLiteral("id")).toInteger(-1);
}

} // namespace

ImportService::ImportService(RequestRouter& server, ObjectStorage& storage, BillSyncServer& bills)
    : m_server(server), m_storage(storage), m_bills(bills), m_store(server.store())
{
    // Fewer readers than cores: the service's own thread and the other users keep some.
    m_readers.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
    // One thread keeps the read-ahead cheap: each `takeChunk` call asks for one chunk at most.
    m_chunkParser.setMaxThreadCount(1);
    // Before the handlers are set, so the first request already finds the stored batches.
    load();
    m_server.access().onUserRemoved([this](const QString& userId) { removeUser(userId); });
    server.setHandler(kImportCtrl, QStringLiteral("platforms"),
                      [this](const ServerRequest& r) { return platforms(r); });
    server.setHandler(kImportCtrl, QStringLiteral("submitfile"),
                      [this](const ServerRequest& r) { return submit(r); });
    server.setHandler(kImportCtrl, QStringLiteral("confirmresult"),
                      [this](const ServerRequest& r) { return confirm(r); });
    server.setHandler(kImportCtrl, QStringLiteral("packs"),
                      [this](const ServerRequest& r) { return packs(r); });
    server.setHandler(kImportCtrl, QStringLiteral("deletepack"),
                      [this](const ServerRequest& r) { return remove(r); });
}

void ImportService::load()
{
    // Without a store nothing outlives the process, so there is nothing to bring back.
    if (!m_store)
        return;
    // Counters of the service's first form: the sequences go on above them.
    const QJsonObject state = m_store->get(kImportStateKind, QString(), QStringLiteral("state"));
    const QList<QPair<QString, QString>> sequences{{QStringLiteral("pack"), kPackSequence},
                                                   {QStringLiteral("bill"), kBillSequence},
                                                   {QStringLiteral("cate"), kCategorySequence},
                                                   {QStringLiteral("asset"), kAssetSequence}};
    for (const auto& [old, name] : sequences) {
        // The old state held the next id to give, the sequence wants the last one used: a stored
        // 5010 is passed on as 5009.
        if (state.contains(old))
            m_server.ids().passed(name, state.value(old).toInteger() - 1);
    }
    // The old form listed the storage keys themselves. Each becomes a record under its digest, the
    // form `submit` looks up, so files imported back then are still refused as repeats.
    for (const QJsonValue& key : state.value(QStringLiteral("keys")).toArray())
        m_store->put(kImportKeyKind, QString(), keyDigest(key.toString()), kKeyMark);
    // Removed last: if the service stops before this, the next start finds the old state again and
    // repeats the move, writing the same key records over themselves.
    if (!state.isEmpty())
        m_store->remove(kImportStateKind, QString(), QStringLiteral("state"));

    QList<QPair<QString, qint64>> unfinished;
    for (const ServerStore::Row& row : m_store->rows(kImportKind)) {
        QJsonObject pack = row.body;
        // A waiting batch of the first form holds its bills: they go into chunks.
        if (pack.contains(kPackBills)) {
            // `take` also removes the bills from the batch, so neither the record written below
            // nor the copy in memory carries them. With 500 to a chunk, 1200 bills become chunks
            // 0, 1 and 2 of 500, 500 and 200.
            const QJsonArray all = pack.take(kPackBills).toArray();
            int chunks = 0;
            for (qsizetype at = 0; at < all.size(); at += kChunkBills) {
                QJsonArray part;
                for (qsizetype i = at; i < std::min<qsizetype>(at + kChunkBills, all.size()); ++i)
                    part.append(all.at(i));
                putChunk(row.owner, importIdOf(pack), chunks++, part);
            }
            pack.insert(kPackChunks, chunks);
            // Written after its chunks: until then the stored batch still holds all its bills, and
            // a stop in between only makes the next start cut them again under the same keys.
            m_store->put(kImportKind, row.owner, row.key, pack);
        }
        // Kept in the order the store yields the rows; `packsOf` turns that order round for the
        // client.
        m_packs[row.owner].append(pack);
        if (pack.value(kPackConfirming).toBool())
            unfinished.append({row.owner, importIdOf(pack)});
    }
    // Confirmations a stopped service left go on once the service is wired up.
    for (const auto& [userId, packId] : unfinished) {
        // A zero timer fires from the event loop, after the constructor has returned, so the owner
        // can set callbacks such as `onCategories` first. No request is passed on, as nobody waits
        // for the answer any more. `m_context` drops the call if the service goes first.
        QTimer::singleShot(0, &m_context, [this, userId = userId, packId = packId] {
            startConfirmation(userId, packId, std::nullopt);
        });
    }
}

QString ImportService::keyDigest(const QString& key)
{
    // Hashing gives every storage key a record name of the same length, 64 hex digits, whatever
    // the key holds.
    return QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool ImportService::wantsChinese(const ServerRequest& r)
{
    return importWantsChinese(r);
}

QString ImportService::text(const ServerRequest& r, const char* zh, const char* en)
{
    return importText(r, zh, en);
}

void ImportService::serveIcons()
{
    for (const ImportPlatformRow& p : importPlatforms()) {
        const QByteArray svg =
            QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                              "<circle cx=\"12\" cy=\"12\" r=\"11\" fill=\"") +
            p.colour + QByteArrayLiteral("\"/></svg>");
        // The handler holds its own copy of the finished image, so nothing is built per request.
        m_server.setOpenPath(QStringLiteral("icons/import/%1.svg").arg(p.id), [svg](const ServerRequest&) {
            return ServerReply::raw(200, svg, "image/svg+xml");
        });
    }
}

qint64 ImportService::nowSec() const
{
    return now ? now() : Clock::instance().nowSec();
}

void ImportService::keep(const QString& userId, const QJsonObject& pack)
{
    // Replaces the batch with the same id where it stands, or appends a new one, which keeps the
    // list oldest first. Memory and store are both written, so callers change a batch through here
    // rather than in one place only.
    QList<QJsonObject>& list = m_packs[userId];
    const qint64 id = importIdOf(pack);
    bool replaced = false;
    for (QJsonObject& p : list) {
        if (importIdOf(p) == id) {
            p = pack;
            replaced = true;
        }
    }
    if (!replaced)
        list.append(pack);
    if (m_store)
        m_store->put(kImportKind, userId, QString::number(id), pack);
}

void ImportService::forget(const QString& userId, qint64 packId)
{
    // The chunks go first, because their number is known only from the batch itself. The pointer
    // must not be used after the `removeIf` below.
    if (const QJsonObject* pack = packOf(userId, packId))
        dropChunks(userId, *pack);
    QList<QJsonObject>& list = m_packs[userId];
    list.removeIf([packId](const QJsonObject& p) { return importIdOf(p) == packId; });
    if (m_store) {
        m_store->remove(kImportKind, userId, QString::number(packId));
        m_store->remove(kImportProgressKind, userId, QString::number(packId));
    }
}

QString ImportService::chunkKey(qint64 packId, int chunk) const
{
    // Batch 5001 and chunk 3 give "5001/3". In the store the owner is kept beside it; the hashes
    // in memory put the user in front, as in "user|5001/3".
    return QString::number(packId) + QLatin1Char('/') + QString::number(chunk);
}

void ImportService::putChunk(const QString& userId, qint64 packId, int chunk, const QJsonArray& bills)
{
    if (m_store)
        m_store->put(kImportChunkKind, userId, chunkKey(packId, chunk), QJsonObject{{kPackBills, bills}});
    else
        m_chunks.insert(userId + QLatin1Char('|') + chunkKey(packId, chunk), bills);
}

QJsonArray ImportService::chunk(const QString& userId, qint64 packId, int chunk) const
{
    // An absent record reads as an empty array here, the same as an absent entry in the hash
    // below.
    if (m_store)
        return m_store->get(kImportChunkKind, userId, chunkKey(packId, chunk)).value(kPackBills).toArray();
    return m_chunks.value(userId + QLatin1Char('|') + chunkKey(packId, chunk));
}

QJsonArray ImportService::takeChunk(const QString& userId, qint64 packId, int at, int chunks)
{
    const QString key = userId + QLatin1Char('|') + chunkKey(packId, at);
    const auto ahead = m_chunksAhead.constFind(key);
    QJsonArray bills;
    if (ahead != m_chunksAhead.cend()) {
        // Waits if the worker is still parsing; otherwise the bills are there at once. The result
        // is taken before the entry is erased, so each parsed chunk is used once.
        bills = ahead->result();
        m_chunksAhead.erase(ahead);
    } else {
        bills = chunk(userId, packId, at);
    }
    // The last chunk has none after it: with 3 chunks, taking 0 starts 1, taking 1 starts 2, and
    // taking 2 starts nothing.
    if (m_store && at + 1 < chunks) {
        // Parsing a chunk is a fifth of its confirmation's time; the next one's
        // is done on a worker meanwhile. A dropped batch drops it (`dropChunks`).
        const QString next = chunkKey(packId, at + 1);
        // The store is read here, on the service's thread; the worker gets only the text, by
        // value, and never touches the store or the service's fields.
        const QByteArray text = m_store->getText(kImportChunkKind, userId, next);
        m_chunksAhead.insert(userId + QLatin1Char('|') + next, QtConcurrent::run(&m_chunkParser, [text] {
            return QJsonDocument::fromJson(text).object().value(kPackBills).toArray();
        }));
    }
    return bills;
}

void ImportService::dropChunks(const QString& userId, const QJsonObject& pack)
{
    const qint64 packId = importIdOf(pack);
    // A batch without the field counts 0 chunks, and nothing is removed.
    const int chunks = pack.value(kPackChunks).toInt();
    for (int i = 0; i < chunks; ++i) {
        // Dropping the future does not stop a parse already running; its result is just discarded.
        m_chunksAhead.remove(userId + QLatin1Char('|') + chunkKey(packId, i));
        if (m_store)
            m_store->remove(kImportChunkKind, userId, chunkKey(packId, i));
        else
            m_chunks.remove(userId + QLatin1Char('|') + chunkKey(packId, i));
    }
}

void ImportService::removeUser(const QString& userId)
{
    // A copy, because `forget` takes batches out of the live list during the loop.
    const QList<QJsonObject> packs = m_packs.value(userId);
    for (const QJsonObject& pack : packs)
        forget(userId, importIdOf(pack));
    m_packs.remove(userId);
}

// The pointer leads into the list in `m_packs`: it is valid only until a batch of that user is
// added or removed, so callers must be done with it before `keep` or `forget`.
QJsonObject* ImportService::packOf(const QString& userId, qint64 packId)
{
    auto it = m_packs.find(userId);
    if (it == m_packs.end())
        return nullptr;
    for (QJsonObject& p : *it) {
        if (importIdOf(p) == packId)
            return &p;
    }
    return nullptr;
}

QJsonObject ImportService::listed(const QJsonObject& pack)
{
    QJsonObject out;
    for (auto it = pack.begin(); it != pack.end(); ++it) {
        // The underscore marks the service's own fields, so a new private field needs that prefix
        // to stay hidden. The preview bills are left out too; `submit` puts them back where its
        // answer needs them.
        if (!it.key().startsWith(QLatin1Char('_')) && it.key() != QLatin1String("billlist"))
            out.insert(it.key(), it.value());
    }
    return out;
}

QList<QJsonObject> ImportService::packsOf(const QString& userId) const
{
    QList<QJsonObject> out;
    const QList<QJsonObject> all = m_packs.value(userId);
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        out << listed(*it);
    return out;
}

std::optional<ServerReply> ImportService::refused(const QString& action, const ServerRequest& r)
{
    // Counted before any check, so refused calls show up in `calls` as well.
    m_calls[action] += 1;
    if (const int code = m_fail.value(action); code != 0)
        return ServerReply::error(code, QStringLiteral("refused"));
    // The token's user must be present and equal to "uid", which also rules out an empty "uid".
    if (r.userId.isEmpty() || r.field(QStringLiteral("uid")) != r.userId)
        return ServerReply::error(kNotSignedIn, importText(r, "请先登录", "Please sign in first"));
    return std::nullopt;
}

ServerReply ImportService::platforms(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("platforms"), r))
        return *refusal;
    QJsonArray list;
    for (const ImportPlatformRow& p : importPlatforms()) {
        QJsonObject item{{QStringLiteral("id"), p.id}, {QStringLiteral("name"), importText(r, p.zh, p.en)}};
        // Without an icon base the field is still sent, as null.
        item.insert(QStringLiteral("icon"),
                    iconBase.isEmpty()
                        ? QJsonValue()
                        : QJsonValue(iconBase + QStringLiteral("icons/import/%1.svg").arg(p.id)));
        list.append(item);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
}

QString ImportService::platformName(const ServerRequest& r, qint64 platform)
{
    const std::optional<ImportPlatformRow> known = importPlatformOf(platform);
    return known ? importText(r, known->zh, known->en) : QString();
}

ServerReply ImportService::submit(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("submitfile"), r))
        return *refusal;
    const QString key = r.field(QStringLiteral("v"));
    const QString fileName = r.field(QStringLiteral("filename"));
    bool ok = false;
    qint64 platform = r.field(QStringLiteral("pt")).toLongLong(&ok);
    // A "pt" of 1 goes on as 2, before the list is searched, since 1 itself is not listed.
    if (ok && platform == kZelvikFormerId)
        platform = kZelvik;
    const bool known = ok && importPlatformOf(platform).has_value();
    bool bookOk = false;
    const qint64 bookId = r.field(QStringLiteral("bookid")).toLongLong(&bookOk);
    if (!key.startsWith(kImportKeyPrefix) || fileName.isEmpty() || !known || !bookOk)
        return ServerReply::error(kBadField, QStringLiteral("bad import fields"));
    // The bills and categories of the batch go into this book: the caller's or one it belongs to.
    if (auto refusal = m_server.access().book(r, bookId))
        return *refusal;
    // Stays -1 when the request names no account; the same -1 is what a batch without an account
    // reads as in the comparison further down.
    qint64 assetId = -1;
    if (r.hasField(QStringLiteral("assetid"))) {
        assetId = r.field(QStringLiteral("assetid")).toLongLong(&ok);
        bool owned = !assetsOf;
        if (assetsOf) {
            for (const QJsonObject& asset : assetsOf(r.userId))
                owned = owned || importIdOf(asset) == assetId;
        }
        if (!ok || assetId <= 0 || !owned)
            return ServerReply::error(kNotFound,
                                      importText(r, "关联账户不存在", "The linked account does not exist"));
    }

    // Only a file this user uploaded with an import token may be read.
    const QString owner = m_storage.uploaderOf(key);
    // The slash after the user id matters: "1/3/" does not match an upload of user 12, whose owner
    // text starts with "12/3/".
    if (owner.isEmpty() || !owner.startsWith(r.userId + QStringLiteral("/3/")))
        return ServerReply::error(
            kNotFound, importText(r, "文件不存在，请重新上传", "The file was not found; upload it again"));

    const QByteArray bytes = m_storage.object(key);
    // Taken from the content, not the key, so the same file uploaded again under another key is
    // recognised.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    // One file of a user at a time, so that one user's files never take every reader; the
    // same file again is a retry whose answer was lost, and gets the answer of the first.
    if (const auto reading = m_reading.find(r.userId); reading != m_reading.end()) {
        if (reading->digest == digest && reading->bookId == bookId && reading->assetId == assetId) {
            // No reply goes out yet; `answerReading` answers the kept requests together with the
            // first.
            reading->retries.append(r);
            return ServerReply::later();
        }
        return ServerReply::error(kBusy, importText(r, "上一个文件还在读取中，请等它读完后再导入",
                                                    "Your previous file is still being read; import this one "
                                                    "when it is done"));
    }
    // A file whose batch still waits for its confirmation was never imported: the batch
    // is answered again, or replaced when the file is sent for another book or account.
    bool replaced = false;
    // Loops over a copy of the list, so `forget` below may change the live one while `pack` stays
    // valid.
    for (const QJsonObject& pack : m_packs.value(r.userId)) {
        if (pack.value(kPackDigest).toString() != digest || !pack.value(kPackWaiting).toBool() ||
            pack.value(kPackConfirming).toBool())
            continue;
        if (pack.value(kPackBook).toInteger(-1) == bookId && pack.value(kPackAsset).toInteger(-1) == assetId) {
            QJsonObject answer = listed(pack);
            // `listed` strips the preview bills, but a submission's answer carries them.
            answer.insert(QStringLiteral("billlist"), pack.value(QStringLiteral("billlist")));
            return ServerReply::ok(QJsonObject{{QStringLiteral("pack"), answer}});
        }
        forget(r.userId, importIdOf(pack));
        replaced = true;
        break;
    }
    // After a replacement the record of the key is not consulted, or sending the same upload for
    // another book would be refused as a repeat.
    bool repeated = !replaced && (m_store ? !m_store->get(kImportKeyKind, QString(), keyDigest(key)).isEmpty()
                                          : m_keys.contains(keyDigest(key)));
    // Compares the content with the batches still held. Once a batch is deleted its digest no
    // longer counts, while a recorded key still does.
    for (const QJsonObject& pack : m_packs.value(r.userId))
        repeated = repeated || pack.value(kPackDigest).toString() == digest;
    if (repeated)
        return ServerReply::nested(kRepeatFile,
                                   importText(r, "该文件已导入过", "This file was imported before"));

    bool offsetOk = false;
    qint64 offset = r.header("timezoneoffset").toLongLong(&offsetOk);
    // A missing or malformed header falls back to the server's own offset, in seconds: 28800 on a
    // machine at UTC+8.
    if (!offsetOk)
        offset = QDateTime::currentDateTime().offsetFromUtc();

    // The file is read on a worker: a large one would hold every other user's request up.
    m_reading.insert(r.userId, Reading{digest, bookId, assetId, {}});
    // Raised before the worker starts and lowered in the finished handler, so `busy` covers the
    // whole read.
    ++m_running;
    auto* watcher = new QFutureWatcher<std::optional<ImportCsvBills>>(&m_context);
    // Connected before `setFuture`, so a file read very quickly cannot finish unheard. With
    // `m_context` as receiver the handler runs on the service's thread, where batches may be
    // changed, and not at all once the service is gone.
    QObject::connect(watcher, &QFutureWatcherBase::finished, &m_context,
                     [this, watcher, r, key, digest, bookId, assetId, platform] {
                         watcher->deleteLater();
                         --m_running;
                         submitRead(r, watcher->result(), key, digest, bookId, assetId, platform);
                     });
    // Asked here because the callback belongs to the service's thread; the worker receives only
    // copied values.
    const QString baseCurrency = baseCurrencyOf ? baseCurrencyOf(r.userId) : QString();
    watcher->setFuture(QtConcurrent::run(&m_readers, [bytes, offset, fileName, baseCurrency] {
        return ImportCsvBills::read(bytes, offset, fileName, baseCurrency);
    }));
    return ServerReply::later();
}

ServerReply ImportService::confirm(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("confirmresult"), r))
        return *refusal;
    const QString v = r.field(QStringLiteral("v"));
    // Anything but these four spellings is neither yes nor no and is refused, so a garbled "v"
    // cannot cancel a batch.
    const bool yes = v == QLatin1String("true") || v == QLatin1String("1");
    const bool no = v == QLatin1String("false") || v == QLatin1String("0");
    bool ok = false;
    const qint64 packId = r.field(QStringLiteral("did")).toLongLong(&ok);
    if (!ok || (!yes && !no))
        return ServerReply::error(kBadField, QStringLiteral("bad confirmation fields"));
    const QJsonObject* found = packOf(r.userId, packId);
    // A batch already confirmed is answered like an unknown one.
    if (!found || !found->value(kPackWaiting).toBool())
        return ServerReply::error(kNotFound, importText(r, "导入记录不存在", "The import does not exist"));
    // Holds for a cancel too: once the steps have begun, the batch can no longer be dropped from
    // here.
    if (found->value(kPackConfirming).toBool())
        return ServerReply::error(kBadField, importText(r, "正在导入，请稍候", "The import is under way"));
    if (no) {
        // A waiting batch has its bills only in chunks, so forgetting it leaves nothing in the
        // bill store.
        forget(r.userId, packId);
        return ServerReply::ok();
    }
    startConfirmation(r.userId, packId, r);
    return ServerReply::later();
}

ServerReply ImportService::packs(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("packs"), r))
        return *refusal;
    QJsonArray list;
    for (const QJsonObject& pack : packsOf(r.userId))
        list.append(pack);
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
}

ServerReply ImportService::remove(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("deletepack"), r))
        return *refusal;
    bool ok = false;
    const qint64 packId = r.field(QStringLiteral("did")).toLongLong(&ok);
    if (!ok)
        return ServerReply::error(kBadField, QStringLiteral("bad import id"));
    const QJsonObject* found = packOf(r.userId, packId);
    if (!found)
        return ServerReply::error(kNotFound, importText(r, "导入记录不存在", "The import does not exist"));
    // Deleting now would take the batch and its chunks away from under the confirmation steps.
    if (found->value(kPackConfirming).toBool())
        return ServerReply::error(kBadField, importText(r, "正在导入，请稍候", "The import is under way"));
    // Only the user's own bills of the batch go; ids are consecutive from the first.
    if (!found->value(kPackWaiting).toBool()) {
        // A batch without a first id gives -1, and the loop does nothing. With a first id ending
        // in 010 and a count of 3, the bills ending in 010, 011 and 012 go.
        const qint64 first = found->value(kPackFirstBill).toInteger(-1);
        const qint64 count = found->value(QStringLiteral("count")).toInteger(0);
        for (qint64 i = 0; first > 0 && i < count; ++i)
            m_bills.deleteBill(r.userId, first + i);
        // Batches that list their bill ids one by one are covered here; where the field is absent
        // the array is empty.
        for (const QJsonValue& id : found->value(QStringLiteral("_ids")).toArray())
            m_bills.deleteBill(r.userId, id.toInteger());
    }
    // Comes last, since the ids and the count above are read from the batch that this removes.
    forget(r.userId, packId);
    return ServerReply::ok();
}

} // namespace zv::server
