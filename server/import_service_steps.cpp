// The long work of the import service, done in steps between other
// requests: storing a read file's bills as a waiting batch, and confirming
// a batch.
#include "server/import_service.h"

#include "server/bill_sync_server.h"
#include "server/default_icons.h"
#include "server/import_csv_bills.h"
#include "server/import_skipped_rows.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTimer>

namespace zv::server {

namespace {

// How long one step may hold the service before other requests get their turn.
constexpr qint64 kStepMs = 20;
// How long a step gives way to other requests before it runs anyway: enough
// for the turns that read a request and write its reply, not for a client
// that takes its time reading it (nor one that never does).
constexpr qint64 kGiveWayMs = 3;
// The pause before a step looks again whether the other requests are done.
constexpr int kGiveWayPauseMs = 1;
// New categories or accounts made between two looks at the step's time.
constexpr int kPrepareBatch = 50;

// A missing or non-numeric id becomes -1, which the callers' tests for an id above 0 treat as no
// id.
qint64 idOf(const QJsonObject& o)
{
    return o.value(QStringLiteral("id")).toInteger(-1);
}

// Spending and income may share a category name, so the kind is part of the key: "0|Gifts" and
// "1|Gifts" are two categories. submitRead(), lookUpNames(), prepare() and confirmChunk() must all
// build the key here, or their lookups would miss each other.
QString cateKey(int type, const QString& name)
{
    return QString::number(type) + u'|' + name;
}

/// Turns the places in the file that link a refund or reimbursement record
/// and its bill into the ids the batch gives them (`first` plus the place):
/// "refundsid" or "bxsid" on the record, "rfds" or "bxs" on the bill.
void linkByIds(QJsonObject& bill, qint64 first)
{
    // take() removes the keys as it reads them, so places in the file are never stored with the
    // bill. An absent key comes back undefined, which keeps it apart from place 0, the file's
    // first bill.
    const QJsonValue source = bill.take(QStringLiteral("_source"));
    const QJsonValue refunds = bill.take(QStringLiteral("_refunds"));
    const QJsonValue reimbursements = bill.take(QStringLiteral("_reimbursements"));
    if (source.isUndefined() && refunds.isUndefined() && reimbursements.isUndefined())
        return;
    // Starts from the bill's own extra object, so whatever else it holds is kept when the links
    // are added.
    QJsonObject extra = bill.value(QStringLiteral("extra")).toObject();
    if (!source.isUndefined()) {
        // Type 20 is a refund; a record of another type that has a source is linked as a
        // reimbursement. With first = 1000 and source 4, a refund gets refundsid 1004.
        const bool refund = bill.value(QStringLiteral("type")).toInt() == 20;
        extra.insert(refund ? QStringLiteral("refundsid") : QStringLiteral("bxsid"),
                     first + source.toInteger());
    }
    // Each entry is a pair of place and value, and the result is an object keyed by id: with first
    // = 1000, [[2, 5.5], [7, 3]] becomes {"1002": 5.5, "1007": 3}.
    const auto map = [first](const QJsonValue& places) {
        QJsonObject ids;
        for (const QJsonValue& v : places.toArray())
            ids.insert(QString::number(first + v.toArray().at(0).toInteger()), v.toArray().at(1));
        return ids;
    };
    if (!refunds.isUndefined())
        extra.insert(QStringLiteral("rfds"), map(refunds));
    if (!reimbursements.isUndefined())
        extra.insert(QStringLiteral("bxs"), map(reimbursements));
    bill.insert(QStringLiteral("extra"), extra);
}

} // namespace

// The state of one batch's confirmation, shared by its steps through a shared_ptr. It lives in
// memory only: what a later start needs is read back from the batch's record and the progress
// record, and the name maps are filled again.
struct ImportService::Confirmation
{
    QString userId;
    qint64 packId = 0;
    // Empty when no client waits for the outcome; the work then runs to its end without sending a
    // reply.
    std::optional<ServerRequest> request;
    qint64 bookId = -1;
    // An id above 0 is the account chosen for the whole batch; it replaces the account named on
    // bills that are not transfers.
    qint64 linked = -1;
    int chunks = 0;
    // Counts the confirmed chunks and so is also the index of the next one: at 2, chunks 0 and 1
    // are in the books.
    int done = 0;
    // Set once the three maps below are filled. It is apart from `prepared` because the lookup
    // happens once while the making of names may take many steps.
    bool looked = false;
    bool prepared = false;
    int prepareAt = 0; // how far into the categories, sub-categories and accounts to make
    QHash<QString, qint64> cateIds; // "type|name" -> id
    // The parent's id in the key keeps sub-categories of the same name under different categories
    // apart.
    QHash<QString, qint64> subIds;  // "parent id|name" -> id
    QHash<QString, qint64> accountIds;
};

ImportService::~ImportService() = default;

// Queues work that is cut into steps. `step` returns true while more is left and false once it has
// finished; `failed` runs instead of a further step when the store cannot begin, commit or sync.
// The Steps object is owned by m_steps through a unique_ptr, so the raw pointer given to the
// timers stays valid until runStep() removes it.
void ImportService::stepwise(std::function<bool()> step, std::function<void()> failed)
{
    ++m_running;
    m_steps.push_back(std::make_unique<Steps>(Steps{std::move(step), std::move(failed)}));
    schedule(m_steps.back().get());
}

// Puts the next step into the event loop, or parks it while steps are held and no allowance is
// left.
void ImportService::schedule(Steps* steps)
{
    if (m_held && m_allowed == 0) {
        m_parked.append(steps);
        return;
    }
    // While held, each step scheduled here uses up one of those allowed by allowSteps().
    if (m_held)
        --m_allowed;
    // A zero timer returns to the event loop first, so even back-to-back steps leave room for
    // other events. With m_context as the receiver, a pending call is dropped if that object is
    // destroyed.
    QTimer::singleShot(0, &m_context, [this, steps] { runStep(steps); });
}

// Letting go of the hold has to wake the parked steps as well; allowing 0 more runs the loop that
// does so without adding to the allowance.
void ImportService::holdSteps(bool held)
{
    m_held = held;
    if (!held)
        allowSteps(0);
}

// With the hold on, three steps parked and no allowance, allowSteps(2) schedules two: schedule()
// takes one off m_allowed each time, the loop stops at 0 and the third stays parked. An allowance
// given while nothing is parked waits for the next schedule().
void ImportService::allowSteps(int count)
{
    m_allowed += count;
    while (!m_parked.isEmpty() && (!m_held || m_allowed > 0))
        schedule(m_parked.takeFirst());
}

// The first unit of work is let through whatever the clock says, so a step cannot end without
// progress and repeat forever. While steps are held, one unit is also the most a step does, which
// makes the amount of work per allowed step predictable.
bool ImportService::stepHasTime(const QElapsedTimer& clock, bool didSome) const
{
    return !didSome || (!m_held && clock.elapsed() < kStepMs);
}

// Ends the user's reading: the entry leaves m_reading, and the requests that came in as retries of
// the same upload get the same reply as the first. submitRead() and its steps answer through here
// so that no retry is left waiting.
void ImportService::answerReading(const ServerRequest& r, const ServerReply& reply)
{
    const Reading reading = m_reading.take(r.userId);
    m_server.answerLater(r, reply);
    for (const ServerRequest& retry : reading.retries)
        m_server.answerLater(retry, reply);
}

// Tells whether the step should wait. If the count of requests went from 7 to 8, the first look
// returns true and starts the clock; a look 1 ms later sees 8 again and, with no reply being
// written, lets the step run. If a reply drags on, the wait ends once kGiveWayMs have passed.
bool ImportService::letOthersFirst()
{
    const quint64 seen = m_server.requestsSeen();
    const bool others = seen != m_requestsSeen || m_server.replying();
    m_requestsSeen = seen;
    // Held steps do not wait, so their order does not depend on timing. Clearing the clock gives
    // the next wait its full time.
    if (!others || m_held || (m_waitingForOthers.isValid() && m_waitingForOthers.elapsed() >= kGiveWayMs)) {
        m_waitingForOthers.invalidate();
        return false;
    }
    if (!m_waitingForOthers.isValid())
        m_waitingForOthers.start();
    return true;
}

// One turn of the work: give way if needed, then run the step inside a store transaction and
// either schedule the next, or finish and drop the Steps object. Without a store the step runs
// with no transaction.
void ImportService::runStep(Steps* steps)
{
    // A reply is written and a request read in turns of the loop of their
    // own; each turn would otherwise wait behind a whole step.
    if (letOthersFirst()) {
        // Goes round schedule() on purpose: this is still the same step, so it must be neither
        // parked nor counted against the allowance again.
        QTimer::singleShot(kGiveWayPauseMs, &m_context, [this, steps] { runStep(steps); });
        return;
    }
    bool more = false;
    // A step answers only when it ends the work; the steps before go on
    // from the last commit that reached the disk after a power cut, so
    // they need no sync of their own (a large import made hundreds).
    bool ok = !m_store || m_store->begin(ServerStore::Sync::Later);
    // If the transaction could not begin, the step is not run at all and the work goes straight to
    // its failure path.
    if (ok) {
        more = steps->step();
        ok = !m_store || m_store->commit();
        // The last step asks for the sync that begin() put off with Sync::Later; a failure here
        // counts as a failure of the work.
        if (ok && !more && m_store)
            ok = m_store->sync();
    }
    if (ok && more) {
        schedule(steps);
        return;
    }
    // Reached after the last step or after a storage failure. A failed step is not tried again;
    // `failed` is the place to tell whoever waits.
    if (!ok)
        steps->failed();
    --m_running;
    // Destroys the closures and whatever they alone still share, so `steps` must not be used after
    // this line.
    m_steps.remove_if([steps](const std::unique_ptr<Steps>& s) { return s.get() == steps; });
}

// Checks what was read from the file, works out which names are new to the user, builds the
// batch's record and leaves the storing to steps. Each refusal comes before any id is drawn or
// chunk written, so a refused file leaves no part of a batch behind.
void ImportService::submitRead(const ServerRequest& r, const std::optional<ImportCsvBills>& parsed,
                               const QString& key, const QString& digest, qint64 bookId, qint64 assetId,
                               qint64 platform)
{
    const bool chinese = wantsChinese(r);
    // Limits and damage are tested before the empty case, so the user learns the real cause and
    // not just that no bills were found.
    if (parsed && parsed->bound != ImportReadLimits::Bound::None) {
        answerReading(r, ServerReply::error(kTooLarge, ImportSkippedRows::boundText(parsed->bound, chinese)));
        return;
    }
    if (parsed && parsed->damaged) {
        answerReading(r, ServerReply::error(kUnsupportedFile, ImportSkippedRows::damagedText(chinese)));
        return;
    }
    if (!parsed || parsed->bills.isEmpty()) {
        answerReading(r, ServerReply::error(kNoBills, text(r, "文件中没有找到可导入的账单，请确认导入来源和文件",
                                                                  "No bills were found in the file. Check the "
                                                                  "source and the file") +
                                                                 ImportSkippedRows::firstReasons(parsed, chinese)));
        return;
    }
    // One amount out of range refuses the whole file, and the reply names its row.
    if (parsed->beyondLimitsRow > 0) {
        answerReading(
            r, ServerReply::error(kBadAmount, text(r, "第%1行的金额超出可记录的范围（最多99,999,999.99）",
                                                   "The amount in row %1 is beyond what can be entered (at "
                                                   "most 99,999,999.99)")
                                                  .arg(parsed->beyondLimitsRow)));
        return;
    }
    // The caller may have left the book while the file was read.
    if (auto refusal = m_server.access().book(r, bookId)) {
        answerReading(r, *refusal);
        return;
    }

    // Names the book or the user already has are not new.
    QSet<QString> spendNames;
    QSet<QString> incomeNames;
    // Runs before categoriesOf(), so categories it adds to the book already count as present
    // below. Both hooks are optional.
    if (seedCategories)
        seedCategories(r.userId, bookId, QString::fromLatin1(r.header("Clang")));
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
    // The two lists of new names tell the user what will be added. `cates` is the work list for
    // prepare() and holds each category of the file as [type, name], known or not, since the book
    // may change before the batch is confirmed.
    QJsonArray newSpend;
    QJsonArray newIncome;
    QJsonArray cates;
    for (const auto& [name, type] : parsed->cates) {
        cates.append(QJsonArray{type, name});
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
    // The accounts the bills will name: a linked account stands for the others but in transfers.
    QJsonArray needed;
    QSet<QString> seen;
    // The sub-categories the bills name, as [kind, category, sub-category]: the book may lack some.
    QJsonArray subs;
    QSet<QString> subsSeen;
    for (const QJsonObject& bill : parsed->bills) {
        const int billType = bill.value(QStringLiteral("type")).toInt();
        const bool transfer = billType == 2 || billType == 3;
        const QString subName = bill.value(QStringLiteral("_sub")).toString();
        if (!subName.isEmpty()) {
            // Without an explicit kind, bills of type 1 count as income and the others as
            // spending. confirmChunk() uses the same default; if the two differed, the
            // sub-category made here would not be found there.
            const int kind = bill.value(QStringLiteral("_kind")).toInt(billType == 1 ? 1 : 0);
            const QString cateName = bill.value(QStringLiteral("_cate")).toString();
            const QString seenKey = cateKey(kind, cateName) + u'|' + subName;
            if (!subsSeen.contains(seenKey)) {
                subsSeen.insert(seenKey);
                subs.append(QJsonArray{kind, cateName, subName});
            }
        }
        for (const QString& field : {QStringLiteral("fromact"), QStringLiteral("targetact")}) {
            const QString name = bill.value(field).toString();
            // A transfer contributes both its accounts, even with a linked account. Another bill
            // contributes its fromact only, and only without a linked account: with assetId 7 a
            // spending bill adds nothing, while a transfer from Cash to Bank adds both names.
            if (name.isEmpty() || (!transfer && (assetId > 0 || field != QLatin1String("fromact"))))
                continue;
            if (!seen.contains(name)) {
                seen.insert(name);
                needed.append(name);
            }
        }
    }

    const qint64 count = parsed->bills.size();
    // Taken once, so the batch and its bills carry the same time however many steps the storing
    // takes.
    const qint64 at = nowSec();
    qint64 counts[3] = {0, 0, 0};
    for (const QJsonObject& bill : parsed->bills) {
        // Reimbursable spending moves money between two accounts, as a transfer
        // does; refunds and reimbursement records bring money back.
        const int type = bill.value(QStringLiteral("type")).toInt();
        // Index 0 counts spending, 1 income and 2 transfers: type 20 goes to 1, type 3 to 2, and a
        // type not listed here to 0.
        counts[type == 1 || type == 20 || type == 21 ? 1 : (type == 2 || type == 3 ? 2 : 0)] += 1;
    }
    // Division rounded up, so a last, partly filled chunk is counted: if kChunkBills were 100, 250
    // bills would give (250 + 99) / 100 = 3. There is at least one bill by now, hence at least one
    // chunk.
    const int chunks = int((count + kChunkBills - 1) / kChunkBills);
    // The bills, the header and the position outlive this call and must carry over from step to
    // step, so the closure holds them through shared pointers.
    auto bills = std::make_shared<QList<QJsonObject>>(parsed->bills);
    auto header = std::make_shared<QJsonObject>(QJsonObject{
        {QStringLiteral("name"), platformName(r, platform)},
        {QStringLiteral("time"), at},
        {QStringLiteral("count"), count},
        {QStringLiteral("spend_count"), counts[0]},
        {QStringLiteral("income_count"), counts[1]},
        {QStringLiteral("transfer_count"), counts[2]},
        {QStringLiteral("new_accounts"), newAccounts},
        {QStringLiteral("new_spend_cates"), newSpend},
        {QStringLiteral("new_income_cates"), newIncome},
        {QStringLiteral("info"), QJsonObject{{QStringLiteral("name"), r.field(QStringLiteral("filename"))}}},
        {kPackWaiting, true},
        {kPackDigest, digest},
        {kPackAsset, assetId},
        {kPackBook, bookId},
        {kPackChunks, chunks},
        {QStringLiteral("skipped"), ImportSkippedRows::toJson(*parsed, chinese)},
        {kPackCates, cates},
        {kPackSubs, subs},
        {kPackAccounts, needed},
        {kPackLanguage, QString::fromLatin1(r.header("Clang"))}});
    // -1 means the ids are not drawn yet; from 0 on it is the index of the next chunk to write.
    auto next = std::make_shared<int>(-1);
    const QString userId = r.userId;
    stepwise(
        [this, r, userId, key, bills, header, next, chunks, bookId, platform, at]() -> bool {
            QElapsedTimer clock;
            clock.start();
            if (*next < 0) {
                // Ids first, in the step's transaction: one write per sequence, whatever the size.
                header->insert(QStringLiteral("id"), m_server.ids().next(kPackSequence, kFirstPackId));
                // Reserves one id per bill in an unbroken range, so the bill at place i gets first
                // + i. linkByIds() depends on this to name a bill by its place, even one in a
                // chunk not written yet.
                header->insert(kPackFirstBill, m_server.ids().next(kBillSequence, kFirstBillId, bills->size()));
                *next = 0;
            }
            // Both ids are read back from the header because later steps skip the block above.
            const qint64 packId = header->value(QStringLiteral("id")).toInteger();
            const qint64 first = header->value(kPackFirstBill).toInteger();
            QJsonArray preview = header->value(QStringLiteral("billlist")).toArray();
            for (bool didSome = false; *next < chunks && stepHasTime(clock, didSome); didSome = true) {
                QJsonArray part;
                const qsizetype from = qsizetype(*next) * kChunkBills;
                const qsizetype to = std::min<qsizetype>(from + kChunkBills, bills->size());
                for (qsizetype i = from; i < to; ++i) {
                    QJsonObject bill = bills->at(i);
                    bill.insert(QStringLiteral("id"), first + i);
                    bill.insert(QStringLiteral("userid"), userId);
                    bill.insert(QStringLiteral("bookid"), bookId);
                    bill.insert(QStringLiteral("status"), 1);
                    bill.insert(QStringLiteral("packid"), packId);
                    bill.insert(QStringLiteral("platform"), platform);
                    bill.insert(QStringLiteral("createtime"), at);
                    bill.insert(QStringLiteral("updatetime"), at);
                    // Needs only the first id and the places, so a refund can point at a bill in
                    // an earlier or a later chunk.
                    linkByIds(bill, first);
                    part.append(bill);
                    // The stored copy is already in `part` and keeps the working fields, which
                    // confirmChunk() needs to find the category ids. They are removed only from
                    // the copy shown to the user, so this must stay after the append.
                    if (preview.size() < kPreviewBills) {
                        for (const QString& hidden : {QStringLiteral("_cate"), QStringLiteral("_sub"), QStringLiteral("_kind")})
                            bill.remove(hidden);
                        preview.append(bill);
                    }
                }
                putChunk(userId, packId, *next, part);
                ++*next;
            }
            // The header carries the preview over to the next step, where it is filled further up
            // to kPreviewBills.
            header->insert(QStringLiteral("billlist"), preview);
            if (*next < chunks)
                return true;
            // The batch's record comes last: chunks without one are never read.
            keep(userId, *header);
            // The key is kept as a digest and, with a store, marked in the same transaction as the
            // end of the batch.
            if (m_store)
                m_store->put(kImportKeyKind, QString(), keyDigest(key), kKeyMark);
            else
                m_keys.insert(keyDigest(key));
            QJsonObject answer = listed(*header);
            answer.insert(QStringLiteral("billlist"), preview);
            answerReading(r, ServerReply::ok(QJsonObject{{QStringLiteral("pack"), answer}}));
            return false;
        },
        [this, r, key] {
            answerReading(r, ServerReply::error(500, QStringLiteral("storage failure, nothing was saved")));
        });
}

// Starts or resumes the confirmation of a waiting batch: first prepare() gives each needed name an
// id, then the chunks become bills one by one, and last the record is stripped of its working
// data. It can pick up a half-done batch because the position in both phases is kept with the work
// it counts.
void ImportService::startConfirmation(const QString& userId, qint64 packId, std::optional<ServerRequest> request)
{
    QJsonObject* pack = packOf(userId, packId);
    if (!pack)
        return;
    auto c = std::make_shared<Confirmation>();
    c->userId = userId;
    c->packId = packId;
    c->request = std::move(request);
    c->bookId = pack->value(kPackBook).toInteger(-1);
    c->linked = pack->value(kPackAsset).toInteger(-1);
    c->chunks = pack->value(kPackChunks).toInt();
    // Without a store or a progress record this is 0, and the work begins with the first chunk.
    if (m_store)
        c->done = m_store->get(kImportProgressKind, userId, QString::number(packId)).value(QStringLiteral("done")).toInt();
    // Recorded before the first step; a batch being resumed already has the mark and is not
    // written again.
    if (!pack->value(kPackConfirming).toBool()) {
        pack->insert(kPackConfirming, true);
        keep(userId, *pack);
    }
    stepwise(
        [this, c]() -> bool {
            QElapsedTimer clock;
            clock.start();
            // No bill may be confirmed before the names have their ids, or it would be stored with
            // -1 for them. Once prepare() is done, the same step goes on to at least one chunk.
            if (!c->prepared && !prepare(*c, clock))
                return true;
            for (bool didSome = false; c->done < c->chunks && stepHasTime(clock, didSome); didSome = true) {
                confirmChunk(*c, takeChunk(c->userId, c->packId, c->done, c->chunks));
                // The new count is written in the same transaction as the chunk's bills. A chunk
                // is therefore either confirmed and counted or neither, and a resumed import does
                // not enter it twice.
                ++c->done;
                if (m_store)
                    m_store->put(kImportProgressKind, c->userId, QString::number(c->packId),
                                 QJsonObject{{QStringLiteral("done"), c->done}});
            }
            if (c->done < c->chunks)
                return true;
            // Looked up again by id instead of keeping the pointer from startConfirmation(),
            // because other requests run between the steps.
            QJsonObject* pack = packOf(c->userId, c->packId);
            if (!pack)
                return false;
            QJsonObject finished = *pack;
            // Has to be read before the loop below removes the field; likewise dropChunks() is
            // given the record while it still holds the number of chunks.
            const QJsonArray cates = finished.value(kPackCatesAnswer).toArray();
            dropChunks(c->userId, finished);
            // Only the summary is kept from here on: names, counts and skipped rows stay, while
            // the work lists, positions and preview go.
            for (const QString& field : {kPackConfirming, kPackCates, kPackSubs, kPackAccounts, kPackCateIds,
                                         kPackSubIds, kPackAccountIds, kPackCatesAnswer, kPackPrepareAt, kPackPrepared, kPackChunks,
                                         QStringLiteral("billlist")})
                finished.remove(field);
            finished.insert(kPackWaiting, false);
            keep(c->userId, finished);
            if (m_store)
                m_store->remove(kImportProgressKind, c->userId, QString::number(c->packId));
            if (c->request)
                m_server.answerLater(*c->request, ServerReply::ok(QJsonObject{{QStringLiteral("cates"), cates}}));
            return false;
        },
        [this, c] {
            if (c->request)
                m_server.answerLater(*c->request,
                                     ServerReply::error(500, QStringLiteral("storage failure; the import goes on "
                                                                            "when the service starts again")));
        });
}

// Fills the name maps from the current state of the book and the user's accounts. The names come
// from there again after a restart, so what committed steps already made is found and not made
// twice.
void ImportService::lookUpNames(Confirmation& c, const QJsonObject& pack)
{
    c.looked = true;
    // The ids of the book's categories and its sub-categories by name: those
    // of the book and those earlier steps of this batch made alike.
    if (seedCategories)
        seedCategories(c.userId, c.bookId, pack.value(kPackLanguage).toString());
    if (categoriesOf) {
        for (const QJsonObject& top : categoriesOf(c.userId, c.bookId)) {
            const qint64 id = idOf(top);
            c.cateIds.insert(cateKey(top.value(QStringLiteral("type")).toInt(), top.value(QStringLiteral("name")).toString()), id);
            for (const QJsonValue& s : top.value(QStringLiteral("sublist")).toArray()) {
                const QJsonObject sub = s.toObject();
                c.subIds.insert(QString::number(id) + u'|' + sub.value(QStringLiteral("name")).toString(), idOf(sub));
            }
        }
    }
    if (assetsOf) {
        for (const QJsonObject& a : assetsOf(c.userId))
            c.accountIds.insert(a.value(QStringLiteral("name")).toString(), idOf(a));
    }
    // A batch the service's earlier form prepared names what it made.
    const QJsonObject madeCates = pack.value(kPackCateIds).toObject();
    // These entries come last and replace an id found above under the same key, so the batch keeps
    // to the ids it recorded.
    for (auto it = madeCates.begin(); it != madeCates.end(); ++it)
        c.cateIds.insert(it.key(), it.value().toInteger());
    const QJsonObject madeSubs = pack.value(kPackSubIds).toObject();
    for (auto it = madeSubs.begin(); it != madeSubs.end(); ++it)
        c.subIds.insert(it.key(), it.value().toInteger());
    const QJsonObject madeAccounts = pack.value(kPackAccountIds).toObject();
    for (auto it = madeAccounts.begin(); it != madeAccounts.end(); ++it)
        c.accountIds.insert(it.key(), it.value().toInteger());
    // Either mark is enough: a record with stored category ids counts as prepared even if that
    // object is empty.
    c.prepared = pack.contains(kPackCateIds) || pack.value(kPackPrepared).toBool();
    c.prepareAt = pack.value(kPackPrepareAt).toInt();
}

// Gives an id to each name the batch needs, in ranges of at most kPrepareBatch. Returns true when
// the list is done and false when the caller should come back in another step.
bool ImportService::prepare(Confirmation& c, const QElapsedTimer& clock)
{
    QJsonObject* pack = packOf(c.userId, c.packId);
    if (!pack) {
        c.prepared = true;
        return true;
    }
    if (!c.looked)
        lookUpNames(c, *pack);
    if (c.prepared)
        return true;

    // One list of work: the categories, then their sub-categories (whose
    // parents are made by then), then the accounts.
    const QJsonArray cates = pack->value(kPackCates).toArray();
    const QJsonArray subs = pack->value(kPackSubs).toArray();
    const QJsonArray accounts = pack->value(kPackAccounts).toArray();
    // prepareAt is a position in the three lists joined together. With 3 categories, 2
    // sub-categories and 4 accounts the ends are 3, 5 and 9, so position 4 is the second
    // sub-category and 5 the first account.
    const int cateEnd = int(cates.size());
    const int subEnd = cateEnd + int(subs.size());
    const int end = subEnd + int(accounts.size());
    // Continues the list earlier steps saved, so the final reply names what was made in all of
    // them.
    QJsonArray answer = pack->value(kPackCatesAnswer).toArray();
    QList<QJsonObject> added;
    while (c.prepareAt < end) {
        const int from = c.prepareAt;
        // A range stops at the end of its list, so `from` alone decides the branch below. With 120
        // categories and 10 sub-categories the ranges are 0-50, 50-100, 100-120 and 120-130.
        const int to = std::min(from + kPrepareBatch, from < cateEnd ? cateEnd : (from < subEnd ? subEnd : end));
        if (from < cateEnd) {
            QList<QPair<int, QString>> wanted;
            for (int i = from; i < to; ++i) {
                const int type = cates.at(i).toArray().at(0).toInt();
                const QString name = cates.at(i).toArray().at(1).toString();
                if (!c.cateIds.contains(cateKey(type, name))) {
                    // The -1 holds the place until the id is known, so a name that occurs twice in
                    // the range is wanted once. The loop below replaces it with the real id.
                    c.cateIds.insert(cateKey(type, name), -1);
                    wanted.append({type, name});
                }
            }
            // One range of the sequence per batch: a write for the lot.
            const qint64 first = wanted.isEmpty() ? 0 : m_server.ids().next(kCategorySequence, kFirstCategoryId, wanted.size());
            for (int k = 0; k < wanted.size(); ++k) {
                const auto& [type, name] = wanted.at(k);
                const qint64 id = first + k;
                const QJsonObject category{{QStringLiteral("id"), id},     {QStringLiteral("name"), name},
                                           {QStringLiteral("type"), type}, {QStringLiteral("parentid"), -1},
                                           {QStringLiteral("level"), 1},   {QStringLiteral("bookid"), c.bookId},
                                           {QStringLiteral("sort"), 0},    {QStringLiteral("sublist"), QJsonArray()}};
                c.cateIds.insert(cateKey(type, name), id);
                added << category;
                // The book gets the category with its empty sublist; the client's copy goes
                // without that key.
                QJsonObject sent = category;
                sent.remove(QStringLiteral("sublist"));
                answer.append(sent);
            }
        } else if (from < subEnd) {
            struct Wanted
            {
                int kind;
                qint64 parentId;
                QString name;
            };
            QList<Wanted> wanted;
            for (int i = from; i < to; ++i) {
                const QJsonArray v = subs.at(i - cateEnd).toArray();
                const int kind = v.at(0).toInt();
                // Found because the categories come first in the list. A sub-category whose parent
                // has no id is passed over, and its bills then fall back to the category's own
                // entry in confirmChunk().
                const qint64 parentId = c.cateIds.value(cateKey(kind, v.at(1).toString()), -1);
                const QString name = v.at(2).toString();
                const QString key = QString::number(parentId) + u'|' + name;
                if (parentId <= 0 || c.subIds.contains(key))
                    continue;
                c.subIds.insert(key, -1);
                wanted.append({kind, parentId, name});
            }
            // Drawn from the same sequence as the categories, so the two never share an id and a
            // bill's cateid can hold either.
            const qint64 first = wanted.isEmpty() ? 0 : m_server.ids().next(kCategorySequence, kFirstCategoryId, wanted.size());
            for (int k = 0; k < wanted.size(); ++k) {
                const Wanted& w = wanted.at(k);
                const qint64 id = first + k;
                // A sub-category the book lacks is made under its parent, as the parent is.
                const QJsonObject sub{{QStringLiteral("id"), id},           {QStringLiteral("name"), w.name},
                                      {QStringLiteral("type"), w.kind},     {QStringLiteral("parentid"), w.parentId},
                                      {QStringLiteral("level"), 2},         {QStringLiteral("bookid"), c.bookId},
                                      {QStringLiteral("sort"), 0}};
                c.subIds.insert(QString::number(w.parentId) + u'|' + w.name, id);
                added << sub;
                answer.append(sub);
            }
        } else {
            QStringList wanted;
            for (int i = from; i < to; ++i) {
                const QString name = accounts.at(i - subEnd).toString();
                if (!c.accountIds.contains(name)) {
                    c.accountIds.insert(name, -1);
                    wanted << name;
                }
            }
            const qint64 first = wanted.isEmpty() ? 0 : m_server.ids().next(kAssetSequence, kFirstAssetId, wanted.size());
            for (int k = 0; k < wanted.size(); ++k) {
                const qint64 id = first + k;
                const QJsonObject asset{
                    {QStringLiteral("id"), id},
                    {QStringLiteral("userid"), c.userId},
                    {QStringLiteral("name"), wanted.at(k)},
                    {QStringLiteral("money"), 0},
                    {QStringLiteral("type"), 1},
                    {QStringLiteral("stype"), 11},
                    {QStringLiteral("status"), 0},
                    {QStringLiteral("sort"), 0},
                    {QStringLiteral("createtime"), nowSec()},
                    // The keys the app needs to read an account at all.
                    {QStringLiteral("icon"), iconBase + DefaultIcons::path(QStringLiteral("cash"))},
                    {QStringLiteral("color"), QStringLiteral("#FB8C00")},
                    {QStringLiteral("incount"), 1}};
                // Recorded for confirmChunk(), which turns account names into ids through this
                // map.
                c.accountIds.insert(wanted.at(k), id);
                if (onAsset)
                    onAsset(c.userId, asset);
            }
        }
        // Moves on only after the whole range is made, so the saved position never counts names
        // that are still missing.
        c.prepareAt = to;
        // Passing true means the clock decides after each range; while steps are held, one range
        // ends the step.
        if (!stepHasTime(clock, true))
            break;
    }
    // What this step made and how far it came are kept in its transaction together.
    if (!added.isEmpty() && onCategories)
        onCategories(c.userId, c.bookId, added, pack->value(kPackLanguage).toString());
    pack->insert(kPackCatesAnswer, answer);
    // The position gives way to a lasting mark, by which lookUpNames() knows after a restart that
    // nothing is left to make.
    if (c.prepareAt >= end) {
        c.prepared = true;
        pack->remove(kPackPrepareAt);
        pack->insert(kPackPrepared, true);
    } else {
        pack->insert(kPackPrepareAt, c.prepareAt);
    }
    keep(c.userId, *pack);
    return c.prepared;
}

// Turns one stored chunk into real bills by putting ids in place of names. The maps must be
// complete, so this runs only after prepare() has returned true.
void ImportService::confirmChunk(Confirmation& c, const QJsonArray& bills)
{
    // An empty or unknown name gives -1, meaning no account.
    const auto account = [&c](const QString& name) -> qint64 {
        return name.isEmpty() ? -1 : c.accountIds.value(name, -1);
    };
    QList<QJsonObject> stored;
    stored.reserve(bills.size());
    for (const QJsonValue& value : bills) {
        QJsonObject bill = value.toObject();
        const int type = bill.value(QStringLiteral("type")).toInt();
        // Takes the working fields out of the bill while reading them, so they are not stored with
        // it.
        const QString cateName = bill.take(QStringLiteral("_cate")).toString();
        const QString subName = bill.take(QStringLiteral("_sub")).toString();
        const int kind = bill.take(QStringLiteral("_kind")).toInt(type == 1 ? 1 : 0);
        bill.remove(QStringLiteral("catename"));
        if (!cateName.isEmpty()) {
            const qint64 cateId = c.cateIds.value(cateKey(kind, cateName), -1);
            // The sub-category wins if it has an id: with category 12 and "12|Lunch" known as 40,
            // cateid becomes 40; without that entry it stays 12.
            const qint64 subId = subName.isEmpty() ? -1 : c.subIds.value(QString::number(cateId) + u'|' + subName, -1);
            bill.insert(QStringLiteral("cateid"), subId > 0 ? subId : cateId);
        }
        const QString from = bill.value(QStringLiteral("fromact")).toString();
        // A transfer needs both its own accounts, so the linked account does not apply to it. For
        // other bills the linked account goes before the one named in the file.
        if (type == 2 || type == 3) {
            bill.insert(QStringLiteral("fromid"), account(from));
            bill.insert(QStringLiteral("targetid"), account(bill.value(QStringLiteral("targetact")).toString()));
        } else {
            bill.insert(QStringLiteral("assetid"), c.linked > 0 ? c.linked : account(from));
        }
        stored.append(std::move(bill));
    }
    // Together, so each account the chunk names moves once rather than once a bill.
    m_bills.putBills(c.userId, stored);
}

} // namespace zv::server
