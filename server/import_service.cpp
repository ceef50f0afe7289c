#include "server/import_service.h"

#include "core/clock.h"
#include "server/bill_sync_server.h"
#include "server/object_storage.h"
#include "server/import_csv_bills.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>

namespace zv::server {

namespace {

const QString kImportCtrl = QStringLiteral("import");
const QString kImportKind = QStringLiteral("import_pack");
const QString kImportStateKind = QStringLiteral("import_state");
const QString kImportKeyPrefix = QStringLiteral("importfile/");
// Fields of a stored batch that the client never sees.
const QString kPackBills = QStringLiteral("_bills");
const QString kPackWaiting = QStringLiteral("_waiting");
const QString kPackDigest = QStringLiteral("_digest");
const QString kPackAsset = QStringLiteral("_asset");
const QString kPackBook = QStringLiteral("_book");

struct ImportPlatformRow
{
    qint64 id;
    const char* zh;
    const char* en;
    const char* colour;
};

const QList<ImportPlatformRow>& importPlatforms()
{
    static const QList<ImportPlatformRow> all{
        {ImportService::kAlipay, "支付宝", "Alipay", "#1677FF"},
        {ImportService::kWeChat, "微信支付", "WeChat Pay", "#07C160"},
        {ImportService::kZelvik, "Zelvik CSV", "Zelvik CSV", "#F5A623"},
    };
    return all;
}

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
    return QString::fromLatin1(r.header("Clang")).startsWith(QLatin1String("zh"));
}

QString importText(const ServerRequest& r, const char* zh, const char* en)
{
    return QString::fromUtf8(importWantsChinese(r) ? zh : en);
}

qint64 importIdOf(const QJsonObject& o)
{
    return o.value(QStringLiteral("id")).toInteger(-1);
}

} // namespace

ImportService::ImportService(RequestRouter& server, ObjectStorage& storage, BillSyncServer& bills)
    : m_server(server), m_storage(storage), m_bills(bills)
{
    if (ServerStore* store = m_server.store()) {
        const QJsonObject state = store->get(kImportStateKind, QString(), QStringLiteral("state"));
        for (auto it = state.begin(); it != state.end(); ++it) {
            if (it.key() == QLatin1String("keys")) {
                for (const QJsonValue& key : it.value().toArray())
                    m_keys.insert(key.toString());
            } else {
                m_counters.insert(it.key(), it.value().toInteger());
            }
        }
        for (const ServerStore::Row& row : store->rows(kImportKind))
            m_packs[row.owner].append(row.body);
    }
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

void ImportService::serveIcons()
{
    for (const ImportPlatformRow& p : importPlatforms()) {
        const QByteArray svg =
            QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                              "<circle cx=\"12\" cy=\"12\" r=\"11\" fill=\"") +
            p.colour + QByteArrayLiteral("\"/></svg>");
        m_server.setOpenPath(QStringLiteral("icons/import/%1.svg").arg(p.id), [svg](const ServerRequest&) {
            return ServerReply::raw(200, svg, "image/svg+xml");
        });
    }
}

qint64 ImportService::nowSec() const
{
    return now ? now() : Clock::instance().nowSec();
}

qint64 ImportService::next(const QString& counter, qint64 first, qint64 count)
{
    const qint64 id = std::max(first, m_counters.value(counter, first));
    m_counters.insert(counter, id + count);
    if (ServerStore* store = m_server.store()) {
        QJsonObject state;
        for (auto it = m_counters.cbegin(); it != m_counters.cend(); ++it)
            state.insert(it.key(), it.value());
        QJsonArray keys;
        for (const QString& key : m_keys)
            keys.append(key);
        state.insert(QStringLiteral("keys"), keys);
        store->put(kImportStateKind, QString(), QStringLiteral("state"), state);
    }
    return id;
}

void ImportService::keep(const QString& userId, const QJsonObject& pack)
{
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
    if (ServerStore* store = m_server.store())
        store->put(kImportKind, userId, QString::number(id), pack);
}

void ImportService::forget(const QString& userId, qint64 packId)
{
    QList<QJsonObject>& list = m_packs[userId];
    list.removeIf([packId](const QJsonObject& p) { return importIdOf(p) == packId; });
    if (ServerStore* store = m_server.store())
        store->remove(kImportKind, userId, QString::number(packId));
}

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
    m_calls[action] += 1;
    if (const int code = m_fail.value(action); code != 0)
        return ServerReply::error(code, QStringLiteral("refused"));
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
        item.insert(QStringLiteral("icon"),
                    iconBase.isEmpty()
                        ? QJsonValue()
                        : QJsonValue(iconBase + QStringLiteral("icons/import/%1.svg").arg(p.id)));
        list.append(item);
    }
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
}

ServerReply ImportService::submit(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("submitfile"), r))
        return *refusal;
    const QString key = r.field(QStringLiteral("v"));
    const QString fileName = r.field(QStringLiteral("filename"));
    bool ok = false;
    const qint64 platform = r.field(QStringLiteral("pt")).toLongLong(&ok);
    const std::optional<ImportPlatformRow> known = ok ? importPlatformOf(platform) : std::nullopt;
    bool bookOk = false;
    const qint64 bookId = r.field(QStringLiteral("bookid")).toLongLong(&bookOk);
    if (!key.startsWith(kImportKeyPrefix) || fileName.isEmpty() || !known || !bookOk)
        return ServerReply::error(kBadField, QStringLiteral("bad import fields"));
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
    if (owner.isEmpty() || !owner.startsWith(r.userId + QStringLiteral("/3/")))
        return ServerReply::error(
            kNotFound, importText(r, "文件不存在，请重新上传", "The file was not found; upload it again"));

    const QByteArray bytes = m_storage.object(key);
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    bool repeated = m_keys.contains(key);
    for (const QJsonObject& pack : m_packs.value(r.userId))
        repeated = repeated || pack.value(kPackDigest).toString() == digest;
    if (repeated)
        return ServerReply::nested(kRepeatFile,
                                   importText(r, "该文件已导入过", "This file was imported before"));

    const QString lower = fileName.toLower();
    const bool excel = bytes.startsWith("PK\x03\x04") || bytes.startsWith("\xD0\xCF\x11\xE0") ||
                       lower.endsWith(QLatin1String(".xlsx")) || lower.endsWith(QLatin1String(".xls"));
    if (excel) {
        return ServerReply::error(kUnsupportedFile,
                                  importText(r, "暂不支持读取Excel文件，请用表格软件另存为CSV格式后再导入",
                                             "Excel files cannot be read yet. Save the file as CSV in your "
                                             "spreadsheet program and import the CSV file"));
    }
    bool offsetOk = false;
    qint64 offset = r.header("timezoneoffset").toLongLong(&offsetOk);
    if (!offsetOk)
        offset = QDateTime::currentDateTime().offsetFromUtc();
    const std::optional<ImportCsvBills> parsed = ImportCsvBills::read(bytes, offset);
    if (!parsed || parsed->bills.isEmpty()) {
        return ServerReply::error(kNoBills, importText(r, "文件中没有找到可导入的账单，请确认导入来源和文件",
                                                       "No bills were found in the file. Check the source "
                                                       "and the file"));
    }

    m_keys.insert(key);
    const qint64 packId = next(QStringLiteral("pack"), kFirstPackId);
    // Names the book or the user already has are not new.
    QSet<QString> spendNames;
    QSet<QString> incomeNames;
    if (categoriesOf) {
        for (const QJsonObject& c : categoriesOf(r.userId, bookId)) {
            (c.value(QStringLiteral("type")).toInt() == 1 ? incomeNames : spendNames)
                .insert(c.value(QStringLiteral("name")).toString());
        }
    }
    QSet<QString> accountNames;
    if (assetsOf) {
        for (const QJsonObject& a : assetsOf(r.userId))
            accountNames.insert(a.value(QStringLiteral("name")).toString());
    }
    QJsonArray newSpend;
    QJsonArray newIncome;
    for (const auto& [name, type] : parsed->cates) {
        if (type == 1 && !incomeNames.contains(name))
            newIncome.append(name);
        else if (type == 0 && !spendNames.contains(name))
            newSpend.append(name);
    }
    QJsonArray newAccounts;
    for (const QString& name : parsed->accounts) {
        if (!accountNames.contains(name) && assetId <= 0)
            newAccounts.append(name);
    }

    QJsonArray all;
    QJsonArray preview;
    qint64 counts[3] = {0, 0, 0};
    const qint64 at = nowSec();
    qint64 billId = next(QStringLiteral("bill"), kFirstBillId, parsed->bills.size());
    for (QJsonObject bill : parsed->bills) {
        bill.insert(QStringLiteral("id"), billId++);
        bill.insert(QStringLiteral("userid"), r.userId);
        bill.insert(QStringLiteral("bookid"), bookId);
        bill.insert(QStringLiteral("status"), 1);
        bill.insert(QStringLiteral("packid"), packId);
        bill.insert(QStringLiteral("platform"), platform);
        bill.insert(QStringLiteral("createtime"), at);
        bill.insert(QStringLiteral("updatetime"), at);
        counts[bill.value(QStringLiteral("type")).toInt()] += 1;
        all.append(bill);
        if (preview.size() < kPreviewBills) {
            QJsonObject shown = bill;
            for (const QString& hidden : {QStringLiteral("_cate"), QStringLiteral("_sub")})
                shown.remove(hidden);
            preview.append(shown);
        }
    }
    QJsonObject pack{{QStringLiteral("id"), packId},
                     {QStringLiteral("name"), importText(r, known->zh, known->en)},
                     {QStringLiteral("time"), at},
                     {QStringLiteral("count"), qint64(all.size())},
                     {QStringLiteral("spend_count"), counts[0]},
                     {QStringLiteral("income_count"), counts[1]},
                     {QStringLiteral("transfer_count"), counts[2]},
                     {QStringLiteral("new_accounts"), newAccounts},
                     {QStringLiteral("new_spend_cates"), newSpend},
                     {QStringLiteral("new_income_cates"), newIncome},
                     {QStringLiteral("info"), QJsonObject{{QStringLiteral("name"), fileName}}},
                     {QStringLiteral("billlist"), preview},
                     {kPackBills, all},
                     {kPackWaiting, true},
                     {kPackDigest, digest},
                     {kPackAsset, assetId},
                     {kPackBook, bookId}};
    keep(r.userId, pack);
    QJsonObject answer = listed(pack);
    answer.insert(QStringLiteral("billlist"), preview);
    return ServerReply::ok(QJsonObject{{QStringLiteral("pack"), answer}});
}

ServerReply ImportService::confirm(const ServerRequest& r)
{
    if (auto refusal = refused(QStringLiteral("confirmresult"), r))
        return *refusal;
    const QString v = r.field(QStringLiteral("v"));
    const bool yes = v == QLatin1String("true") || v == QLatin1String("1");
    const bool no = v == QLatin1String("false") || v == QLatin1String("0");
    bool ok = false;
    const qint64 packId = r.field(QStringLiteral("did")).toLongLong(&ok);
    if (!ok || (!yes && !no))
        return ServerReply::error(kBadField, QStringLiteral("bad confirmation fields"));
    QJsonObject* found = packOf(r.userId, packId);
    if (!found || !found->value(kPackWaiting).toBool())
        return ServerReply::error(kNotFound, importText(r, "导入记录不存在", "The import does not exist"));
    if (no) {
        forget(r.userId, packId);
        return ServerReply::ok();
    }
    QJsonObject pack = *found;
    const qint64 bookId = pack.value(kPackBook).toInteger(-1);
    const qint64 linked = pack.value(kPackAsset).toInteger(-1);

    // Categories by (type, name), sub-categories by (parent id, name).
    QHash<QString, qint64> cateIds;
    QHash<QString, qint64> subIds;
    qint64 highest = 0;
    const auto cateKey = [](int type, const QString& name) -> QString {
        return QString::number(type) + u'|' + name;
    };
    if (categoriesOf) {
        for (const QJsonObject& c : categoriesOf(r.userId, bookId)) {
            const qint64 id = importIdOf(c);
            highest = std::max(highest, id);
            cateIds.insert(
                cateKey(c.value(QStringLiteral("type")).toInt(), c.value(QStringLiteral("name")).toString()),
                id);
            for (const QJsonValue& s : c.value(QStringLiteral("sublist")).toArray()) {
                const QJsonObject sub = s.toObject();
                highest = std::max(highest, importIdOf(sub));
                subIds.insert(QString::number(id) + u'|' + sub.value(QStringLiteral("name")).toString(),
                              importIdOf(sub));
            }
        }
    }
    QJsonArray cates;
    QList<QJsonObject> added;
    QHash<QString, qint64> accountIds;
    if (assetsOf) {
        for (const QJsonObject& a : assetsOf(r.userId))
            accountIds.insert(a.value(QStringLiteral("name")).toString(), importIdOf(a));
    }
    const auto accountFor = [&](const QString& name) -> qint64 {
        if (name.isEmpty())
            return -1;
        if (const auto it = accountIds.constFind(name); it != accountIds.cend())
            return *it;
        const qint64 id = next(QStringLiteral("asset"), kFirstAssetId);
        const QJsonObject asset{{QStringLiteral("id"), id},     {QStringLiteral("userid"), r.userId},
                                {QStringLiteral("name"), name}, {QStringLiteral("money"), 0},
                                {QStringLiteral("type"), 1},    {QStringLiteral("stype"), 11},
                                {QStringLiteral("status"), 0},  {QStringLiteral("sort"), 0}};
        accountIds.insert(name, id);
        if (onAsset)
            onAsset(r.userId, asset);
        return id;
    };

    const QJsonArray bills = pack.value(kPackBills).toArray();
    for (const QJsonValue& value : bills) {
        QJsonObject bill = value.toObject();
        const int type = bill.value(QStringLiteral("type")).toInt();
        const QString cateName = bill.take(QStringLiteral("_cate")).toString();
        const QString subName = bill.take(QStringLiteral("_sub")).toString();
        bill.remove(QStringLiteral("catename"));
        if (!cateName.isEmpty()) {
            qint64 cateId = cateIds.value(cateKey(type, cateName), -1);
            if (cateId < 0) {
                cateId = std::max(next(QStringLiteral("cate"), kFirstCategoryId), highest + 1);
                highest = cateId;
                const QJsonObject category{
                    {QStringLiteral("id"), cateId}, {QStringLiteral("name"), cateName},
                    {QStringLiteral("type"), type}, {QStringLiteral("parentid"), -1},
                    {QStringLiteral("level"), 1},   {QStringLiteral("bookid"), bookId},
                    {QStringLiteral("sort"), 0},    {QStringLiteral("sublist"), QJsonArray()}};
                cateIds.insert(cateKey(type, cateName), cateId);
                added << category;
                QJsonObject sent = category;
                sent.remove(QStringLiteral("sublist"));
                cates.append(sent);
            }
            const qint64 subId = subIds.value(QString::number(cateId) + u'|' + subName, -1);
            bill.insert(QStringLiteral("cateid"), subName.isEmpty() || subId < 0 ? cateId : subId);
        }
        const QString from = bill.value(QStringLiteral("fromact")).toString();
        if (type == 2) {
            bill.insert(QStringLiteral("fromid"), accountFor(from));
            bill.insert(QStringLiteral("targetid"),
                        accountFor(bill.value(QStringLiteral("targetact")).toString()));
        } else {
            bill.insert(QStringLiteral("assetid"), linked > 0 ? linked : accountFor(from));
        }
        m_bills.putBill(r.userId, bill);
    }
    if (!added.isEmpty() && onCategories)
        onCategories(r.userId, bookId, added);
    pack.remove(kPackBills);
    pack.remove(QStringLiteral("billlist"));
    pack.insert(kPackWaiting, false);
    QJsonArray ids;
    for (const QJsonValue& value : bills)
        ids.append(value.toObject().value(QStringLiteral("id")));
    pack.insert(QStringLiteral("_ids"), ids);
    keep(r.userId, pack);
    return ServerReply::ok(QJsonObject{{QStringLiteral("cates"), cates}});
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
    const QJsonArray ids = found->value(QStringLiteral("_ids")).toArray();
    for (const QJsonValue& id : ids)
        m_bills.deleteBill(r.userId, id.toInteger());
    forget(r.userId, packId);
    return ServerReply::ok();
}

} // namespace zv::server
