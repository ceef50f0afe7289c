/*
 * Runs the whole service over one data folder. `start` takes the folder's lock, opens the store
 * and the log, gives the router its keys and store, has `seed` build the services, and then
 * listens with the router and the file storage. The services know little of each other: `seed`
 * joins them with callbacks that pass bills, assets, categories and names between them at request
 * time. The order matters, as services read the store while they are made and addresses depend on
 * ports settled by listening. `deployment` then gives a client the addresses and signing values it
 * needs.
 */
#include "server/local_server.h"

#include "core/package_utils.h"
#include "server/default_book_catalogue.h"
#include "server/default_catalogues.h"
#include "server/default_categories.h"
#include "server/default_icons.h"
#include "server/merged_book_categories.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <utility>

namespace zv::server {

namespace {

// Rows of this kind belong to the service itself and have an empty user: "signing" for the keys,
// "port" for the last ports, and "ids" for counters of an earlier form.
const QString kConfigKind = QStringLiteral("config");

// Any value that begins with "zh" counts, such as "zh-TW". The test minds case, and a request
// without the header gets the other language.
bool wantsChinese(const ServerRequest& request)
{
    return QString::fromLatin1(request.header("Clang")).startsWith(QLatin1String("zh"));
}

// Draws each character on its own from the operating system's random source; `bounded(n)` gives 0
// to n - 1, so every index lies inside the alphabet.
QString randomText(const char* alphabet, int length)
{
    const int n = int(qstrlen(alphabet));
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(n)]);
    return out;
}

// Fresh shared values for a new data folder: the shapes the client's digest expects.
SigningKeys freshKeys()
{
    // `build` is left unset here, since `start` fills it in on each run.
    SigningKeys keys;
    keys.appId = PackageUtils::packageName();
    // The alphabet leaves out l, I, O, 0 and 1, which are easily mistaken for one another.
    keys.salt = randomText("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789", 20);
    keys.digits = randomText("0123456789", 7);
    keys.letters = randomText("abcdefghijklmnopqrstuvwxyz", 14);
    // The draw is 0 to 89999998, so the addend runs from 10000000 to 99999998 and has eight digits
    // in every case.
    keys.timeAddend = 10000000 + QRandomGenerator::system()->bounded(89999999);
    return keys;
}

// The member names must match those `keysFrom` reads, or a restart would lose the value. The build
// number is not written, because it belongs to the running program and not to the folder.
QJsonObject keysJson(const SigningKeys& k)
{
    return QJsonObject{{QStringLiteral("appid"), k.appId},     {QStringLiteral("salt"), k.salt},
                       {QStringLiteral("digits"), k.digits},   {QStringLiteral("letters"), k.letters},
                       {QStringLiteral("addend"), k.timeAddend}};
}

// A member that is missing gives an empty text, or 0 for the addend; `build` is still to be set by
// the caller.
SigningKeys keysFrom(const QJsonObject& o)
{
    SigningKeys k;
    k.appId = o.value(QStringLiteral("appid")).toString();
    k.salt = o.value(QStringLiteral("salt")).toString();
    k.digits = o.value(QStringLiteral("digits")).toString();
    k.letters = o.value(QStringLiteral("letters")).toString();
    k.timeAddend = o.value(QStringLiteral("addend")).toInteger();
    return k;
}

// Gives the log the outcome alone: an HTTP status other than 200 as "http 415", an error code as
// "ec 1001", anything else as "ok". The content of the answer does not reach the log this way.
QString describe(const ServerReply& reply)
{
    if (reply.httpStatus != 200)
        return QStringLiteral("http ") + QString::number(reply.httpStatus);
    if (reply.envelope)
        return reply.envelope->hasCode ? QStringLiteral("ec ") + QString::number(reply.envelope->code)
                                       : QStringLiteral("ok");
    // A reply without an envelope has its code read back from the body. A body that is no JSON,
    // such as an SVG image, parses to an empty object and so reads as "ok".
    const QJsonObject body = QJsonDocument::fromJson(reply.body).object();
    return body.contains(QStringLiteral("ec")) ? QStringLiteral("ec ") + QString::number(body.value("ec").toInt())
                                               : QStringLiteral("ok");
}

} // namespace

LocalServer::LocalServer() = default;

LocalServer::~LocalServer() = default;

// Tries the same lock file as `start` without waiting. The lock is released when the function
// returns, so the answer holds for that moment only and `start` must still take its own. False
// also when the lock file cannot be made, for instance because the folder does not exist.
bool LocalServer::folderIsFree(const QString& folder)
{
    QLockFile lock(QDir(folder).filePath(QStringLiteral("zelvik-server.lock")));
    // Zero turns off staleness by age. Under Qt's default a lock file older than 30 seconds may be
    // taken for a leftover, though a service can run for days.
    lock.setStaleLockTime(0);
    return lock.tryLock(0);
}

// Depends on `m_folder`, so it names the right file only after `start` has set the folder.
QString LocalServer::logPath() const
{
    return QDir(m_folder).filePath(QStringLiteral("zelvik-server.log"));
}

// Returns false with `m_error` set at the first step that fails. Port 0 means the port of the last
// run if it is free, otherwise whichever the system gives; another number is tried alone. The
// steps build on each other, so a new one belongs after what it uses and, if it adds handlers,
// before the router listens.
bool LocalServer::start(const QString& folder, quint16 port)
{
    m_folder = folder;
    if (!QDir().mkpath(folder)) {
        m_error = QStringLiteral("cannot make the data folder ") + folder;
        return false;
    }
    // The folder will hold the signing keys and a log with sign-in codes, so access is set to the
    // owner alone; the database and the log get the same below.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two services over one store would each answer from their own memory.
    m_lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("zelvik-server.lock")));
    // As in `folderIsFree`, age alone must not free the lock. It is held in a member so that it
    // lasts beyond this function.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        m_error = QStringLiteral("another zelvik-server uses ") + folder;
        return false;
    }
    const QString dbPath = QDir(folder).filePath(QStringLiteral("zelvik-server.db"));
    if (!m_store.open(dbPath)) {
        m_error = m_store.error();
        return false;
    }
    QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
    m_log.setFileName(logPath());
    // Appending keeps the lines of earlier runs. The file is opened before anything is logged
    // because `log` drops lines while it is closed.
    if (!m_log.open(QIODevice::Append | QIODevice::Text)) {
        m_error = QStringLiteral("cannot write the log ") + logPath();
        return false;
    }
    QFile::setPermissions(logPath(), QFile::ReadOwner | QFile::WriteOwner);

    QJsonObject stored = m_store.get(kConfigKind, QString(), QStringLiteral("signing"));
    // Keys are made once per folder and then reused. Clients sign with the values they were given,
    // so new ones at each start would no longer match. For the same reason a failed write ends the
    // start, as the next run would otherwise make different keys.
    if (stored.isEmpty()) {
        stored = keysJson(freshKeys());
        if (!m_store.put(kConfigKind, QString(), QStringLiteral("signing"), stored)) {
            m_error = QStringLiteral("cannot write ") + dbPath + QStringLiteral(": ") + m_store.error();
            return false;
        }
    }
    SigningKeys keys = keysFrom(stored);
    // Taken from the program that is running, so an update shows here even though the other values
    // come from the store.
    keys.build = PackageUtils::buildNumber();
    m_router.setKeys(keys);
    // Must come before `seed`: a service such as `LabsService` asks the router for the store in
    // its constructor and loads its records there.
    m_router.setStore(&m_store);
    // The counters of the service's first form: the sequences go on from them.
    const QJsonObject counters = m_store.get(kConfigKind, QString(), QStringLiteral("ids"));
    // The stored number less one is marked as passed: 7000005 in the row marks 7000004.
    for (auto it = counters.begin(); it != counters.end(); ++it)
        m_router.ids().passed(it.key(), it.value().toInteger() - 1);
    // Removed once handed over, so that a later start does not go through the old counters again.
    if (!counters.isEmpty())
        m_store.remove(kConfigKind, QString(), QStringLiteral("ids"));
    const QString files = QDir(folder).filePath(QStringLiteral("files"));
    if (!m_storage.keepIn(files, &m_store)) {
        m_error = QStringLiteral("cannot make the file folder ") + files;
        return false;
    }
    // Called with the finished reply, and writes one line per answered request: method, path, the
    // user if known, the reason of a refusal, and the outcome from `describe`.
    m_router.onAnswered = [this](const ServerRequest& r, const ServerReply& reply) {
        QString line = r.method + QLatin1Char(' ') + r.path;
        if (!r.userId.isEmpty())
            line += QStringLiteral(" user ") + r.userId;
        if (!r.rejection.isEmpty())
            line += QStringLiteral(" refused (") + r.rejection + QLatin1Char(')');
        log(line + QStringLiteral(" -> ") + describe(reply));
        // Codes are written with the device that asked, so that the
        // terminal of that device's ./run.sh shows its own codes only.
        static const QRegularExpression deviceShape(QStringLiteral("^[A-Za-z0-9-]{1,64}$"));
        QString device = QString::fromLatin1(r.header("devid"));
        // The header is text from the client and goes into the log, so only 1 to 64 letters,
        // digits or hyphens are taken over. An absent header or one like "my phone" is written as
        // "unknown".
        if (!deviceShape.match(device).hasMatch())
            device = QStringLiteral("unknown");
        // `std::exchange` empties the list before the loop starts, so each code is reported once,
        // and a code added while `onCodeSent` runs waits for the next answer.
        for (const auto& [account, code] : std::exchange(m_codesAsked, {})) {
            log(QStringLiteral("sign-in code for ") + account + QStringLiteral(" (device ") + device +
                QStringLiteral("): ") + code);
            if (onCodeSent)
                onCodeSent(account, code);
        }
    };
    // After the keys, the store and the file folder, which the services use, and before listening,
    // so that no request finds its handler missing.
    seed();

    // Without a stored row this is 0, which the test below takes as "no earlier port".
    const quint16 last = quint16(m_store.get(kConfigKind, QString(), QStringLiteral("port")).value("port").toInt());
    bool listening = false;
    if (port != 0) {
        listening = m_router.start(port);
    } else {
        // The earlier port is tried first, so that clients set up for it go on working; if it is
        // taken, 0 lets the system choose a free one. A port the caller asked for has no such
        // fallback.
        listening = (last != 0 && m_router.start(last)) || m_router.start(0);
    }
    if (!listening) {
        m_error = QStringLiteral("cannot listen on 127.0.0.1") + (port ? QStringLiteral(":%1").arg(port) : QString());
        return false;
    }
    // Set only now because the address contains the port, which is settled by listening. The
    // callbacks in `seed` ask for `baseUrl()` at each request and need no such step.
    m_categories->iconBase = baseUrl();
    m_imports->iconBase = baseUrl();
    m_imports->serveIcons();
    // The storage keeps its port too: the images the app has cached are filed by their address.
    const quint16 lastStorage =
        quint16(m_store.get(kConfigKind, QString(), QStringLiteral("port")).value("storage").toInt());
    if (!m_storage.start(lastStorage)) {
        m_error = QStringLiteral("cannot start the file storage on 127.0.0.1");
        return false;
    }
    // Written after both have started, so the row holds the ports really in use, including any the
    // system chose.
    m_store.put(kConfigKind, QString(), QStringLiteral("port"),
                QJsonObject{{QStringLiteral("port"), m_router.port()},
                            {QStringLiteral("storage"), m_storage.port()}});
    log(QStringLiteral("listening on ") + baseUrl());
    return true;
}

// Makes the services and joins them. The callbacks look up the members when they run, but
// constructors and `useBills` calls that are given `*m_bills` or `m_assetLists.get()` need that
// service to exist already, so these lines cannot be moved above its creation.
void LocalServer::seed()
{
    m_accounts = std::make_unique<AccountService>(m_router);
    // The draw is 0 to 899999, so a code runs from 100000 to 999999: six digits with no leading
    // zero.
    m_accounts->makeCode = [] { return QString::number(100000 + QRandomGenerator::system()->bounded(900000)); };
    // Told once the request is answered, with the device that asked.
    m_accounts->onCodeSent = [this](const QString& account, const QString& code) {
        m_codesAsked.append({account, code});
    };
    m_books = std::make_unique<BookService>(m_router);
    m_books->nameOf = [this](const QString& userId) { return m_accounts->nameOf(userId); };
    m_books->typesFor = [this](const ServerRequest& r) {
        // The catalogue gives icons as paths. They become whole addresses in this copy at each
        // request, when the port is known.
        QList<QJsonObject> types = DefaultBookCatalogue::bookTypes(wantsChinese(r));
        for (QJsonObject& type : types)
            type.insert(QStringLiteral("icon"), baseUrl() + type.value(QStringLiteral("icon")).toString());
        return types;
    };
    m_books->coversFor = [this](const ServerRequest&) {
        QStringList covers;
        for (const QString& path : DefaultBookCatalogue::coverPaths())
            covers << baseUrl() + path;
        return covers;
    };
    // Each cover is drawn once and its handler keeps the bytes. The paths are open, without the
    // API's signature, since they are loaded as plain images.
    for (const QString& path : DefaultBookCatalogue::coverPaths()) {
        const QByteArray svg = DefaultBookCatalogue::coverSvg(path);
        m_router.setOpenPath(
            path, [svg](const ServerRequest&) { return ServerReply::raw(200, svg, "image/svg+xml"); });
    }
    m_bills = std::make_unique<BillSyncServer>(m_router);
    m_bills->pageSize = 500;
    m_bills->nameOf = [this](const QString& userId) { return m_accounts->nameOf(userId); };
    m_books->useBills(*m_bills);
    m_categories = std::make_unique<CategoryListService>(m_router);
    m_categories->seedNewBooks = true;
    m_categories->defaultsFor = [](const ServerRequest& r) { return DefaultCategories::tree(wantsChinese(r)); };
    m_categories->iconsFor = [](const ServerRequest& r) { return DefaultCatalogues::categoryIcons(wantsChinese(r)); };
    m_categories->useBills(*m_bills);
    // Carries a merge on to the categories and the bills, which are both kept by book; the move
    // works on both services, and both exist by the time a request can arrive.
    m_books->onMerged = [this](const QString& userId, qint64 sourceId, qint64 targetId) {
        MergedBookCategories::move(*m_categories, *m_bills, userId, sourceId, targetId);
    };
    // Made before the asset services: its "asset/submit" gives way to theirs,
    // which keep the asset lists; it still answers "listloan" and "finish".
    m_debts = std::make_unique<DebtLoanService>(m_router);
    m_assetLists = std::make_unique<AssetListService>(m_router);
    m_assetSubmits = std::make_unique<AssetSubmitService>(m_router);
    // Accounts are kept twice, in `m_assetSubmits` and in `m_assetLists`. Whatever changes one
    // copy must change the other: this callback covers saving, `onDeleted` below covers removal,
    // and the ledger, debts and imports write to both themselves.
    m_assetSubmits->onStored = [this](const QString& userId, const QJsonObject& asset) {
        m_assetLists->upsert(userId, asset);
    };
    m_assetSubmits->now = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_assetSubmits->onBill = [this](const QString& userId, const QJsonObject& bill) { m_bills->putBill(userId, bill); };
    m_assetSubmits->openingBill = [this](const QString& userId, const QJsonObject& asset,
                                         const QJsonObject& extra) { return openDebt(userId, asset, extra); };
    m_assetLists->onDeleted = [this](const QString& userId, qint64 id) { m_assetSubmits->forget(userId, id); };
    // Every bill that reaches the store, changes or leaves it moves its accounts, in both copies.
    m_ledger = std::make_unique<BalanceLedger>(
        *m_bills, BalanceLedger::Accounts{[this](const QString& userId, qint64 id) {
                                              // The list's copy comes first and the submit
                                              // service's is the fallback, so an account that only
                                              // the latter holds is still found.
                                              std::optional<QJsonObject> listed =
                                                  m_assetLists->asset(userId, id);
                                              return listed ? listed : m_assetSubmits->asset(userId, id);
                                          },
                                          [this](const QString& userId, const QJsonObject& account) {
                                              // Both copies get the new record, since the lookup
                                              // above and the other services may read either.
                                              m_assetSubmits->setAsset(userId, account);
                                              m_assetLists->upsert(userId, account);
                                          }});
    m_currencies = std::make_unique<CurrencyListService>(m_router);
    m_currencies->listFor = [](const ServerRequest& r) { return DefaultCatalogues::currencies(wantsChinese(r)); };
    m_userConfigs = std::make_unique<UserConfigService>(m_router);
    // May be an empty text when the user has set no base currency; unlike the import's callback
    // below, this one puts nothing in its place.
    m_ledger->baseCurrencyOf = [this](const QString& userId) {
        return m_userConfigs->config(userId).value(QStringLiteral("basecur")).toString();
    };
    m_init = std::make_unique<ClientInitService>(m_router);
    m_init->userConfigsFor = [this](const QString& userId) { return m_userConfigs->config(userId); };
    // Debts and loans are assets like the others: listed, finished and
    // kept with them.
    m_debts->assetsFor = [this](const QString& userId) { return m_assetSubmits->assetsOf(userId); };
    // A changed debt or loan is written to both copies of the account, as the debt service reads
    // them from one and the lists show the other.
    m_debts->onChanged = [this](const QString& userId, const QJsonObject& asset) {
        m_assetSubmits->setAsset(userId, asset);
        m_assetLists->upsert(userId, asset);
    };
    m_budgets = std::make_unique<BudgetListService>(m_router);
    // Category budgets are answered with the category record the book holds,
    // its icon an address the app can load like the category list's.
    m_budgets->categoryOf = [this](const QString& userId, qint64 bookId,
                                   qint64 cateId) -> std::optional<QJsonObject> {
        // The tree has two levels here, a top category and its "sublist", and both are searched
        // within the given book only. An id found in neither gives no record.
        for (const QJsonObject& top : m_categories->tree(userId, bookId)) {
            if (top.value(QStringLiteral("id")).toInteger() == cateId)
                return m_categories->withIcon(top);
            for (const QJsonValue& sub : top.value(QStringLiteral("sublist")).toArray()) {
                if (sub.toObject().value(QStringLiteral("id")).toInteger() == cateId)
                    return m_categories->withIcon(sub.toObject());
            }
        }
        return std::nullopt;
    };
    // A refund is of a bill the user synced; the refund and the source's
    // new refund map are synced back like any bill.
    m_refunds = std::make_unique<RefundService>(m_router);
    m_refunds->findBill = [this](const QString& userId, qint64 id) { return m_bills->bill(userId, id); };
    m_refunds->onBill = [this](const QString& userId, const QJsonObject& bill) {
        m_bills->putBill(userId, bill);
    };
    // Refund bills have a counter of their own; see `nextId` for how the starts are kept apart.
    m_refunds->newBillId = [this] { return nextId(QStringLiteral("refund"), 7'000'000); };
    m_assetLines = std::make_unique<AssetLineService>(m_router);
    m_assetLines->ownsAsset = [this](const QString& userId, qint64 assetId) {
        // The lists are kept by status, so all three are searched; an account in none of them is
        // not the user's.
        for (int status : {0, 1, 2}) {
            if (m_assetLists->idsOf(userId, status).contains(assetId))
                return true;
        }
        return false;
    };
    m_assetLineInit = std::make_unique<AssetLineInitService>(m_router);
    // Takes the bills by reference and the asset lists by pointer, so both must be made above and
    // live as long as this service.
    m_baoxiao = std::make_unique<BaoxiaoService>(m_router, *m_bills, m_assetLists.get());
    m_labs = std::make_unique<LabsService>(m_router);
    m_uploadTokens = std::make_unique<UploadTokenService>(m_router, m_storage);
    m_imports = std::make_unique<ImportService>(m_router, m_storage, *m_bills);
    m_imports->now = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_imports->categoriesOf = [this](const QString& userId, qint64 bookId) {
        return m_categories->tree(userId, bookId);
    };
    m_imports->seedCategories = [this](const QString& userId, qint64 bookId, const QString& language) {
        // The category service takes the language from a request, and an import has only its text.
        // A request is made up with just the "Clang" header, the one `wantsChinese` reads.
        ServerRequest asked;
        asked.headers.append({QByteArrayLiteral("Clang"), language.toLatin1()});
        m_categories->seed(userId, bookId, asked);
    };
    m_imports->onCategories = [this](const QString& userId, qint64 bookId, const QList<QJsonObject>& added,
                                     const QString& language) {
        // The book was given its defaults before the import looked its names up.
        ServerRequest asked;
        asked.headers.append({QByteArrayLiteral("Clang"), language.toLatin1()});
        m_categories->addCategories(userId, bookId, added, asked);
    };
    m_imports->assetsOf = [this](const QString& userId) { return m_assetSubmits->assetsOf(userId); };
    m_imports->baseCurrencyOf = [this](const QString& userId) {
        const QString code = m_userConfigs->config(userId).value(QStringLiteral("basecur")).toString();
        // An import needs a currency to work with, so a user without a setting gets CNY.
        return code.isEmpty() ? QStringLiteral("CNY") : code;
    };
    m_imports->onAsset = [this](const QString& userId, const QJsonObject& asset) {
        m_assetSubmits->setAsset(userId, asset);
        // Its id was just taken from the sequence: no list holds it, and
        // looking for it in every list made an import of many accounts quadratic.
        m_assetLists->addNew(userId, asset);
    };
    // The bills of recurring templates reach the device through sync too.
    m_repeatTasks = std::make_unique<RepeatTaskService>(m_router);
    // Putting the bill through `m_bills` also lets the ledger move its accounts, so no balance is
    // changed here.
    m_repeatTasks->onBill = [this](const QString& userId, const QJsonObject& bill) {
        m_bills->putBill(userId, bill);
    };
    m_repeatTasks->newBillId = [this] { return nextId(QStringLiteral("repeat_bill"), 9'500'000); };
    // A plan is of one of the user's credit cards; the periods it books are
    // synced like any bill.
    m_installments = std::make_unique<InstallmentService>(m_router);
    m_installments->isCreditCard = [this](const QString& userId, qint64 assetId) {
        for (const QJsonObject& asset : m_assetSubmits->assetsOf(userId)) {
            // Going through a variant also reads an id stored as text, such as "12", which
            // `toInteger()` would turn into 0. The first account with the id decides: type 2
            // passes as a credit card, and an unknown id is refused.
            if (asset.value(QStringLiteral("id")).toVariant().toLongLong() == assetId)
                return asset.value(QStringLiteral("type")).toInt() == 2;
        }
        return false;
    };
    m_installments->onBill = [this](const QString& userId, const QJsonObject& bill) {
        m_bills->putBill(userId, bill);
    };
    m_installments->newBillId = [this] { return nextId(QStringLiteral("installment_bill"), 6'800'000); };
    m_installments->now = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_cards = std::make_unique<CardService>(m_router);
    m_cards->now = [] { return QDateTime::currentSecsSinceEpoch(); };
    m_clientLogs = std::make_unique<ClientLogService>(m_router);
    // A deleted account's uploaded files go too, once its records' removal is committed.
    m_router.access().onUserRemoved([this](const QString& userId) {
        const QStringList files = m_storage.removeUser(userId);
        // A deleted file cannot be brought back, so the deletion waits for the commit; if the
        // commit failed, the records would still name the files. The names are captured by value
        // because this runs after the outer callback has returned.
        m_router.afterCommit([files] {
            for (const QString& file : files)
                QFile::remove(file);
        });
    });
    // Sign-in with another platform needs that platform; this service offers none.
    m_router.setHandler(QStringLiteral("account"), QStringLiteral("bindapple"), [](const ServerRequest&) {
        return ServerReply::error(
            1001, QStringLiteral("sign-in with other platforms is not offered by this service"));
    });

    // The catalogues carry icon paths; the client needs whole addresses.
    const auto withIcons = [this](QList<QJsonObject> list) {
        // An item may have an icon of its own, one inside "type", or both, and each gets the
        // address in front. `value().toObject()` gives a copy, so the changed "type" has to be
        // inserted back.
        QJsonArray out;
        for (QJsonObject item : list) {
            QJsonObject type = item.value(QStringLiteral("type")).toObject();
            if (type.contains(QStringLiteral("icon"))) {
                type.insert(QStringLiteral("icon"), baseUrl() + type.value(QStringLiteral("icon")).toString());
                item.insert(QStringLiteral("type"), type);
            }
            if (item.contains(QStringLiteral("icon")))
                item.insert(QStringLiteral("icon"), baseUrl() + item.value(QStringLiteral("icon")).toString());
            out.append(item);
        }
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), out}});
    };
    // `withIcons` is captured by value, as the local lambda is gone once `seed` returns while the
    // handlers stay.
    m_router.setHandler(QStringLiteral("asset"), QStringLiteral("typelist"), [withIcons](const ServerRequest& r) {
        return withIcons(DefaultCatalogues::assetTypes(wantsChinese(r)));
    });
    m_router.setHandler(QStringLiteral("asset"), QStringLiteral("banklist"), [withIcons](const ServerRequest& r) {
        return withIcons(DefaultCatalogues::banks(wantsChinese(r)));
    });
    // Each icon gets an open path whose handler holds its SVG, so the addresses built by
    // `withIcons` can be loaded.
    for (const QString& name : DefaultIcons::names()) {
        const QByteArray svg = DefaultIcons::svg(name);
        m_router.setOpenPath(DefaultIcons::path(name),
                             [svg](const ServerRequest&) { return ServerReply::raw(200, svg, "image/svg+xml"); });
    }
}

// Gives the opening bill of a newly stored account of type 5, and none for other types. The type
// is checked before `nextId` is called, so the others use up no bill id.
std::optional<QJsonObject> LocalServer::openDebt(const QString& userId, const QJsonObject& asset,
                                                 const QJsonObject& extra)
{
    if (asset.value(QStringLiteral("type")).toInt() != 5)
        return std::nullopt;
    // Its account moves with the bill, as every bill's does (`BalanceLedger`).
    return DebtLoanService::openingBill(userId, asset, extra, nextId(QStringLiteral("debt_bill"), 8'500'000),
                                        QDateTime::currentSecsSinceEpoch());
}

// The callers here use separate counters with starts well apart: installment bills from 6800000,
// refunds from 7000000, debt bills from 8500000 and repeat bills from 9500000. Their bills meet in
// one place, `m_bills`, so a new kind of bill needs a counter and a start that stay clear of these
// ranges.
qint64 LocalServer::nextId(const QString& counter, qint64 first)
{
    return m_router.ids().next(counter, first);
}

// Settings for a client of this service. Call it after `start` has succeeded, because the
// addresses need the ports and the signing values come from the router's keys. The three API hosts
// are one address, and so are the four for uploads and images. The addend is given as text here
// but stored as a number.
QJsonObject LocalServer::deployment()
{
    const SigningKeys& k = m_router.keys();
    return QJsonObject{{QStringLiteral("allow_loopback_http"), true},
                       {QStringLiteral("api_host_main"), baseUrl()},
                       {QStringLiteral("api_host_alt"), baseUrl()},
                       {QStringLiteral("api_host_overseas"), baseUrl()},
                       {QStringLiteral("package_id"), k.appId},
                       {QStringLiteral("api_sign_salt"), k.salt},
                       {QStringLiteral("api_sign_digits"), k.digits},
                       {QStringLiteral("api_sign_letters"), k.letters},
                       {QStringLiteral("api_sign_time_addend"), QString::number(k.timeAddend)},
                       {QStringLiteral("upload_host"), m_storage.baseUrl()},
                       {QStringLiteral("upload_host_overseas"), m_storage.baseUrl()},
                       {QStringLiteral("image_host"), m_storage.baseUrl()},
                       {QStringLiteral("image_host_overseas"), m_storage.baseUrl()}};
}

void LocalServer::log(const QString& line)
{
    // A line logged before `start` has opened the file, or after that failed, is dropped without
    // an error.
    if (!m_log.isOpen())
        return;
    m_log.write((QDateTime::currentDateTimeUtc().toString(Qt::ISODate) + QLatin1Char(' ') + line + QLatin1Char('\n'))
                    .toUtf8());
    // Flushed line by line, so that a program following the file sees a sign-in code at once and
    // not when a buffer fills.
    m_log.flush();
}

} // namespace zv::server
