/*
 * Answers the reading and the saving of budget lists, held in memory under user, book and period
 * and mirrored to the store when there is one. The constructor loads the stored lists, moves the
 * id sequence past the highest id found, hooks into user removal and registers both handlers. Each
 * handler logs the call, applies a forced failure if one is set, checks the request and the
 * caller's access, and then works on the list of the book's holder, so members of a shared book
 * meet in one list. A save checks the whole change list, writes it to the store and only then
 * replaces the list in memory. Category records are added to replies and are not part of what is
 * saved.
 */
#include "server/budget_list_service.h"

#include "server/access_rule.h"
#include "server/amount_limits.h"

#include "core/clock.h"

#include <QJsonDocument>
#include <QSet>

namespace zv::server {

namespace {

const QString kBudgetKind = QStringLiteral("budget");
const QString kList = QStringLiteral("list");
const QString kBudgetSequence = QStringLiteral("budget");
constexpr qint64 kFirstBudgetId = 8'000'000;

// Builds the key of m_budgets: user "42", book "7" and period "2024,5" give "42|7|2024,5". The
// user comes first so that the lists of a removed user can be found by prefix.
QString budgetStoreKey(const QString& userId, const QString& bookId, const QString& period)
{
    return userId + QLatin1Char('|') + bookId + QLatin1Char('|') + period;
}

/// The period value of "flts": {"month":"2024,5"} or {"year":"2024"}.
QString budgetPeriodOf(const QString& flts)
{
    // Text that is not a JSON object parses to an empty object and so yields an empty period,
    // which the list action refuses. If both members are present, the month wins.
    const QJsonObject o = QJsonDocument::fromJson(flts.toUtf8()).object();
    if (o.contains(QStringLiteral("month")))
        return o.value(QStringLiteral("month")).toString();
    return o.value(QStringLiteral("year")).toString();
}

/// The budget type of a well-formed period ("2024,5" month 1, "2024" year
/// 2); 0 for anything else.
int budgetTypeOf(const QString& flts)
{
    const QJsonObject o = QJsonDocument::fromJson(flts.toUtf8()).object();
    // A filter with both a month and a year, or with other members beside them, is ambiguous and
    // counts as malformed.
    if (o.size() != 1)
        return 0;
    bool ok = false;
    if (o.contains(QStringLiteral("month"))) {
        const QStringList parts = o.value(QStringLiteral("month")).toString().split(QLatin1Char(','));
        if (parts.size() != 2)
            return 0;
        bool monthOk = false;
        const int year = parts.at(0).toInt(&ok);
        const int month = parts.at(1).toInt(&monthOk);
        // Both parts must be numbers and the month must lie in 1 to 12: "2024,5" gives 1, while
        // "2024,13" and "2024" under "month" give 0.
        return ok && monthOk && year > 0 && month >= 1 && month <= 12 ? 1 : 0;
    }
    if (o.contains(QStringLiteral("year"))) {
        const int year = o.value(QStringLiteral("year")).toString().toInt(&ok);
        return ok && year > 0 ? 2 : 0;
    }
    return 0;
}

/// An integer member sent as a number or a digit text; none when absent or null.
std::optional<qint64> integerOf(const QJsonObject& o, const QString& key)
{
    const QJsonValue v = o.value(key);
    if (v.isDouble())
        return v.toInteger();
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        // Text that is not a whole number ends up as none rather than 0, so it cannot pass for a
        // real id or flag.
        if (ok)
            return n;
    }
    return std::nullopt;
}

} // namespace

// Takes the store, the access rule and the id sequences from the router, which therefore has to
// outlive this service. The callbacks registered below capture this, so the service in turn has to
// live as long as they can be called.
BudgetListService::BudgetListService(RequestRouter& server)
    : m_store(server.store()), m_access(server.access()), m_ids(server.ids())
{
    if (m_store) {
        qint64 highest = 0;
        for (const ServerStore::Row& row : m_store->rows(kBudgetKind)) {
            QList<QJsonObject> list;
            for (const QJsonValue& v : row.body.value(kList).toArray()) {
                list.append(v.toObject());
                // Tracks the highest id in use, so that the sequence can be told about it and new
                // budgets do not get an id already stored. A budget without a readable id counts
                // as 0.
                highest = std::max(highest, integerOf(v.toObject(), QStringLiteral("budgetid")).value_or(0));
            }
            // The row key already holds "book|period", so putting the owner in front gives the
            // same key as budgetStoreKey.
            m_budgets.insert(row.owner + QLatin1Char('|') + row.key, list);
        }
        if (highest > 0)
            m_ids.passed(kBudgetSequence, highest);
    }
    m_access.onUserRemoved([this](const QString& userId) {
        // The separator belongs to the prefix: without it, removing user "4" would also delete the
        // lists of user "42".
        const QString prefix = userId + QLatin1Char('|');
        for (auto it = m_budgets.begin(); it != m_budgets.end();) {
            if (!it.key().startsWith(prefix)) {
                ++it;
                continue;
            }
            // Cutting off the prefix gives back the row key "book|period". This must happen before
            // the erase, which invalidates the iterator.
            if (m_store)
                m_store->remove(kBudgetKind, userId, it.key().mid(prefix.size()));
            it = m_budgets.erase(it);
        }
    });
    server.setHandler(QStringLiteral("budget"), QStringLiteral("list"), [this](const ServerRequest& r) {
        Call call{r.field(QStringLiteral("uid")), r.field(QStringLiteral("bookid")),
                  r.field(QStringLiteral("flts")), std::nullopt, r.header("timezoneoffset")};
        // Kept optional so that the call log can tell an empty "range" from one that was not sent.
        if (r.hasField(QStringLiteral("range")))
            call.range = r.field(QStringLiteral("range"));
        // Logged before any check, so refused and failing calls appear in calls() as well.
        m_calls.append(call);
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
        if (m_noList)
            return ServerReply::ok(QJsonObject());
        const QString period = budgetPeriodOf(call.flts);
        bool bookOk = false;
        const qint64 bookId = call.bookId.toLongLong(&bookOk);
        if (!r.hasField(QStringLiteral("bookid")) || !bookOk || period.isEmpty())
            return ServerReply::error(1001, QStringLiteral("bad request"));
        if (auto refusal = m_access.book(r, bookId))
            return *refusal;
        // The lookup goes through the holder, so a member of a joined book reads the owner's list.
        // A period without an entry yields an empty list and not an error.
        const QList<QJsonObject> stored = m_budgets.value(budgetStoreKey(holderOf(call.uid, bookId), call.bookId, period));
        // The reply is built for the calling user, not the holder, so categoryOf is asked with the
        // caller's id.
        return ServerReply::ok(QJsonObject{{kList, replyList(call.uid, call.bookId.toLongLong(), stored)}});
    });
    server.setHandler(QStringLiteral("budget"), QStringLiteral("submitv2"),
                      [this](const ServerRequest& r) { return submit(r); });
}

// Replaces one period's list as a whole. Entries are checked and rebuilt one by one into a
// separate list, and a bad entry ends the call before the store or m_budgets is touched. Ids
// already drawn for earlier entries are not given back, so the sequence may have gaps.
ServerReply BudgetListService::submit(const ServerRequest& r)
{
    SubmitCall call{r.field(QStringLiteral("uid")), r.field(QStringLiteral("bookid")),
                    r.field(QStringLiteral("flts")), std::nullopt, r.field(QStringLiteral("changelist"))};
    if (r.hasField(QStringLiteral("range")))
        call.range = r.field(QStringLiteral("range"));
    m_submitCalls.append(call);
    if (m_submitFailCode != 0)
        return ServerReply::error(m_submitFailCode, m_submitFailMessage);
    // The server's check has already refused a "uid" that is not the token's user.
    if (r.userId.isEmpty() || call.uid != r.userId)
        return ServerReply::error(1001, QStringLiteral("not signed in"));
    bool bookOk = false;
    const qint64 bookId = call.bookId.toLongLong(&bookOk);
    const int type = budgetTypeOf(call.flts);
    if (!bookOk || type == 0)
        return ServerReply::error(1001, QStringLiteral("bad request"));
    // Budgets, and the category records they answer with, are of a book the caller may use.
    if (auto refusal = m_access.book(r, bookId))
        return *refusal;
    const QString period = budgetPeriodOf(call.flts);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(call.changelist.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isArray())
        return ServerReply::error(1001, QStringLiteral("bad changelist"));

    // A book's budgets are the book's: every member reads and sets the same ones.
    const QString holder = holderOf(call.uid, bookId);
    const QString key = budgetStoreKey(holder, call.bookId, period);
    const QList<QJsonObject> old = m_budgets.value(key);
    // Indexes the current budgets by id, so that an edited one can be recognised and its creation
    // time carried over.
    QHash<qint64, QJsonObject> known;
    for (const QJsonObject& b : old) {
        if (const std::optional<qint64> id = integerOf(b, QStringLiteral("budgetid")))
            known.insert(*id, b);
    }
    QList<QJsonObject> saved;
    QSet<qint64> categories;
    QSet<qint64> ids;
    bool hasTotal = false;
    // Taken once in seconds, so the new budgets of one save share their creation time.
    const qint64 now = Clock::instance().nowMs() / 1000;
    for (const QJsonValue& v : doc.array()) {
        if (!v.isObject())
            return ServerReply::error(1001, QStringLiteral("bad budget"));
        const QJsonObject in = v.toObject();
        const std::optional<qint64> inBook = integerOf(in, QStringLiteral("bookid"));
        const std::optional<qint64> flag = integerOf(in, QStringLiteral("flag"));
        const std::optional<qint64> inType = integerOf(in, QStringLiteral("type"));
        const std::optional<qint64> cateId = integerOf(in, QStringLiteral("cateid"));
        const QJsonValue money = in.value(QStringLiteral("money"));
        // An empty optional is unequal to every number, so an entry lacking its book or type is
        // refused here too. The period is compared as text and must be written exactly as in
        // "flts".
        if (inBook != bookId || inType != type || in.value(QStringLiteral("typeinfo")).toString() != period)
            return ServerReply::error(1001, QStringLiteral("budget of another book or period"));
        // The amount must be a real JSON number; digit text is accepted for the ids but not here.
        // Zero is allowed.
        if (!money.isDouble() || money.toDouble() < 0)
            return ServerReply::error(1001, QStringLiteral("bad money"));
        if (!AmountLimits::fits(money.toDouble()))
            return AmountLimits::refusal(QStringLiteral("the budget"));
        if (flag == 1) {
            if (hasTotal)
                return ServerReply::error(1001, QStringLiteral("two total budgets"));
            hasTotal = true;
        } else if (flag == 2) {
            // A category may have one budget per period, since a second would leave its limit
            // ambiguous.
            if (!cateId || categories.contains(*cateId))
                return ServerReply::error(1001, QStringLiteral("bad category budget"));
            categories.insert(*cateId);
        } else {
            return ServerReply::error(1001, QStringLiteral("bad flag"));
        }
        // Built from the checked values alone, so extra members of the entry, a "category" record
        // for example, are dropped. The "userid" is the member who saved, even when the list is
        // held under the book's owner.
        QJsonObject out{{QStringLiteral("userid"), call.uid},
                        {QStringLiteral("bookid"), bookId},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("typeinfo"), period},
                        {QStringLiteral("flag"), int(*flag)},
                        {QStringLiteral("cateid"), cateId ? QJsonValue(*cateId) : QJsonValue()},
                        {QStringLiteral("money"), money.toDouble()}};
        // Only an id this period already holds is kept; anything else is a new budget.
        const std::optional<qint64> id = integerOf(in, QStringLiteral("budgetid"));
        // An id is kept once per save. If 8000001 is stored and the list names it twice, the first
        // entry keeps the id and its creation time and the second becomes a new budget.
        if (id && known.contains(*id) && !ids.contains(*id)) {
            out.insert(QStringLiteral("budgetid"), *id);
            out.insert(QStringLiteral("createtime"), known.value(*id).value(QStringLiteral("createtime")));
            ids.insert(*id);
        } else {
            out.insert(QStringLiteral("budgetid"), m_ids.next(kBudgetSequence, kFirstBudgetId));
            out.insert(QStringLiteral("createtime"), now);
        }
        saved.append(out);
    }
    if (m_store) {
        QJsonArray body;
        for (const QJsonObject& b : saved)
            body.append(b);
        const QString storeKey = call.bookId + QLatin1Char('|') + period;
        // An emptied period has its row removed instead of storing an empty list.
        const bool written = saved.isEmpty() ? m_store->remove(kBudgetKind, holder, storeKey)
                                             : m_store->put(kBudgetKind, holder, storeKey, {{kList, body}});
        if (!written)
            return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
    }
    // Memory follows the store, never the other way round: the early return above leaves the old
    // list in place when the write fails.
    if (saved.isEmpty())
        m_budgets.remove(key);
    else
        m_budgets.insert(key, saved);
    return ServerReply::ok(QJsonObject{{kList, replyList(call.uid, bookId, saved)}});
}

// The own-book id is the same for every user, so it must resolve to the user. For a shared book,
// user 5 reading a book of user 3 gets "3". If the access rule names no owner, the user's own id
// is used.
QString BudgetListService::holderOf(const QString& userId, qint64 bookId) const
{
    if (bookId == AccessRule::kOwnBook)
        return userId;
    const QString owner = m_access.ownerOf(bookId);
    return owner.isEmpty() ? userId : owner;
}

QJsonArray BudgetListService::replyList(const QString& userId, qint64 bookId,
                                        const QList<QJsonObject>& budgets) const
{
    QJsonArray list;
    // Each budget is copied on purpose: the category record goes into the reply and must not reach
    // m_budgets or the store, where it would go stale.
    for (QJsonObject b : budgets) {
        const std::optional<qint64> cateId = integerOf(b, QStringLiteral("cateid"));
        // The lookup is skipped for a budget without a category, when no categoryOf is set, or
        // when the budget already carries a record.
        if (cateId && categoryOf && !b.contains(QStringLiteral("category"))) {
            if (const std::optional<QJsonObject> category = categoryOf(userId, bookId, *cateId))
                b.insert(QStringLiteral("category"), *category);
        }
        list.append(b);
    }
    return list;
}

// Puts a list into memory alone: it writes nothing to the store and does not move the id sequence.
// The user is taken as given, so for a joined book pass the owner's id, because the handlers look
// the list up under the holder.
void BudgetListService::setBudgets(const QString& userId, qint64 bookId, const QString& period,
                                   const QList<QJsonObject>& budgets)
{
    m_budgets.insert(budgetStoreKey(userId, QString::number(bookId), period), budgets);
}

// Reads by the exact user given, without going through holderOf; an unknown key gives an empty
// list.
QList<QJsonObject> BudgetListService::budgets(const QString& userId, qint64 bookId,
                                              const QString& period) const
{
    return m_budgets.value(budgetStoreKey(userId, QString::number(bookId), period));
}

// Builds a record without storing it. The type follows from the period's form: "2024,5" has a
// comma and gives 1, "2024" gives 2. The creation time is fixed, so equal arguments give equal
// records.
QJsonObject BudgetListService::budget(qint64 id, const QString& userId, qint64 bookId, const QString& period,
                                      int flag, double money, std::optional<qint64> cateId)
{
    QJsonObject b{{QStringLiteral("budgetid"), id},
                  {QStringLiteral("userid"), userId},
                  {QStringLiteral("bookid"), bookId},
                  {QStringLiteral("type"), period.contains(QLatin1Char(',')) ? 1 : 2},
                  {QStringLiteral("typeinfo"), period},
                  {QStringLiteral("flag"), flag},
                  {QStringLiteral("money"), money},
                  {QStringLiteral("createtime"), 1714521600}};
    // Without a category the member is left out entirely, whereas a saved budget carries it as
    // null.
    if (cateId)
        b.insert(QStringLiteral("cateid"), *cateId);
    return b;
}

} // namespace zv::server
