/*
 * Keeps recurring bill templates per user and records the bills that fall due. Submitting or
 * resuming a template works on a copy: catchUp walks the days up to today and collects the due
 * bills, store writes template and bills, and after that succeeds the maps in memory are updated
 * and onBill is told. The constructor refills those maps from the store and reports the ids in use
 * to the id source. The handlers check the caller with refusal before they read or change a
 * template.
 */
#include "server/repeat_task_service.h"

#include "server/amount_limits.h"

#include "core/clock.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTime>

#include <algorithm>

namespace zv::server {

namespace {

const QString kTaskKind = QStringLiteral("repeat_task");
const QString kBillKind = QStringLiteral("repeat_task_bill");
// Templates draw both their id and their "packid" from this one sequence.
const QString kTaskSequence = QStringLiteral("repeat_task");
const QString kBillSequence = QStringLiteral("repeat_task_bill");
constexpr qint64 kFirstTaskId = 9'100'000;
constexpr qint64 kFirstBillId = 9'500'000;
const QString kCtrl = QStringLiteral("repeat_task");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
/// The longest stretch of days one call records: a template started years
/// ago is caught up in bounded work.
constexpr int kMaxCatchUpDays = 3660;
constexpr int kSourceRepeat = 120;

// Reads a number or numeric text, as "12" for 12. Missing, null and unreadable values give
// nullopt, so a caller can tell them from 0 and choose its own default.
std::optional<qint64> integerOf(const QJsonValue& v)
{
    if (v.isDouble())
        return v.toInteger();
    if (v.isString()) {
        bool ok = false;
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok)
            return n;
    }
    return std::nullopt;
}

// An invalid date stands for a missing or unreadable one, 2024-02-30 included; callers test
// isValid().
QDate dateOf(const QJsonValue& v)
{
    return v.isString() ? QDate::fromString(v.toString(), kDateFormat) : QDate();
}

// Turns numbers and texts into one form, so [1, "3"] becomes "1" and "3" and runsOn can compare
// plain strings. A missing list gives an empty one.
QStringList valuesOf(const QJsonObject& rule)
{
    QStringList out;
    for (const QJsonValue& v : rule.value(QStringLiteral("value")).toArray())
        out.append(v.isString() ? v.toString() : QString::number(v.toInteger()));
    return out;
}

/// The template's time of day, "H:m" or "HH:mm"; noon for anything else.
QTime timeOf(const QJsonObject& data)
{
    const QStringList parts = data.value(QStringLiteral("time")).toString().split(QLatin1Char(':'));
    if (parts.size() == 2) {
        // "8:5" becomes 08:05; "25:00" splits well but is no valid time and falls through to noon.
        const QTime t(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
        if (t.isValid())
            return t;
    }
    return QTime(12, 0);
}

// These types move money between two assets and use "fromid" and "targetid"; the others use one
// asset and a category.
bool isTwoAssetType(int type)
{
    return type == 2 || type == 3;
}

} // namespace

RepeatTaskService::RepeatTaskService(RequestRouter& server)
    : m_store(server.store()), m_access(server.access()), m_ids(server.ids())
{
    if (m_store) {
        qint64 highest = 0;
        qint64 highestBill = 0;
        for (const ServerStore::Row& row : m_store->rows(kTaskKind)) {
            const QJsonObject task = row.body.value(QStringLiteral("task")).toObject();
            const qint64 id = integerOf(task.value(QStringLiteral("id"))).value_or(0);
            m_tasks[row.owner].insert(id, task);
            // The "packid" counts as well because it comes from the same sequence: with id 9100004
            // and packid 9100005, the number to report is 9100005, or it could be handed out
            // again.
            highest = std::max({highest, id, integerOf(task.value(QStringLiteral("packid"))).value_or(0)});
        }
        for (const ServerStore::Row& row : m_store->rows(kBillKind)) {
            m_bills[row.owner].append(row.body);
            highestBill = std::max(highestBill, integerOf(row.body.value(QStringLiteral("id"))).value_or(0));
        }
        if (highest > 0)
            m_ids.passed(kTaskSequence, highest);
        if (highestBill > 0)
            m_ids.passed(kBillSequence, highestBill);
    }
    // Drops the user's templates and bills from memory and store. take() returns the entries while
    // removing them, so the row keys can still be derived from the ids; they must be formed as in
    // store().
    m_access.onUserRemoved([this](const QString& userId) {
        for (qint64 id : m_tasks.take(userId).keys()) {
            if (m_store)
                m_store->remove(kTaskKind, userId, QString::number(id));
        }
        for (const QJsonObject& bill : m_bills.take(userId)) {
            if (m_store)
                m_store->remove(kBillKind, userId,
                                QString::number(integerOf(bill.value(QStringLiteral("id"))).value_or(0)));
        }
    });
    server.setHandler(kCtrl, QStringLiteral("submit"), [this](const ServerRequest& r) { return submit(r); });
    server.setHandler(kCtrl, QStringLiteral("toggle"), [this](const ServerRequest& r) { return toggle(r); });
    server.setHandler(kCtrl, QStringLiteral("delete"), [this](const ServerRequest& r) { return remove(r); });
    server.setHandler(kCtrl, QStringLiteral("list"), [this](const ServerRequest& r) { return list(r); });
}

// Sorted by id so that the order does not depend on the container; list() relies on this for
// templates that compare equal.
QList<QJsonObject> RepeatTaskService::tasks(const QString& userId) const
{
    QList<qint64> ids = m_tasks.value(userId).keys();
    std::sort(ids.begin(), ids.end());
    QList<QJsonObject> out;
    for (qint64 id : ids)
        out.append(m_tasks.value(userId).value(id));
    return out;
}

QJsonObject RepeatTaskService::task(const QString& userId, qint64 id) const
{
    return m_tasks.value(userId).value(id);
}

// Places a template in memory without writing it to the store or recording bills. Its id is
// reported to the sequence so that a later submit does not get the same one.
void RepeatTaskService::setTask(const QString& userId, const QJsonObject& task)
{
    const qint64 id = integerOf(task.value(QStringLiteral("id"))).value_or(0);
    m_tasks[userId].insert(id, task);
    m_ids.passed(kTaskSequence, id);
}

// Decides from the rule, the start and the day alone, with no stored state, so a day gives the
// same answer however often it is asked. Days before the start do not match.
bool RepeatTaskService::runsOn(const QJsonObject& rule, const QDate& start, const QDate& day)
{
    if (!day.isValid() || !start.isValid() || day < start)
        return false;
    const QString kind = rule.value(QStringLiteral("type")).toString();
    const QStringList values = valuesOf(rule);
    if (kind == QLatin1String("day"))
        return true;
    // Qt counts Monday as 1 and Sunday as 7, so "7" means Sunday.
    if (kind == QLatin1String("week"))
        return values.contains(QString::number(day.dayOfWeek()));
    if (kind == QLatin1String("month")) {
        // The value "32" stands for the last day of the month: 28 February 2023 matches "28" and
        // "32". A plain "31" does not run in a month of 30 days.
        const bool last = day.day() == day.daysInMonth();
        return values.contains(QString::number(day.day())) || (last && values.contains(QStringLiteral("32")));
    }
    // Month and day carry no leading zeros: 5 March is "3-5", and "03-05" would not match. "2-29"
    // runs in leap years only.
    if (kind == QLatin1String("year"))
        return values.contains(QStringLiteral("%1-%2").arg(day.month()).arg(day.day()));
    if (kind == QLatin1String("bystep")) {
        const int step = values.isEmpty() ? 0 : values.constFirst().toInt();
        // Counted from the start, which itself matches: a start on 1 January with step 3 gives 1,
        // 4 and 7 January. The test for a step above 0 comes first to prevent a division by zero.
        return step > 0 && start.daysTo(day) % step == 0;
    }
    return false;
}

// Returns the reason the caller is turned away, or an empty string when the request may go on.
QString RepeatTaskService::refusal(const ServerRequest& r) const
{
    // The token names the caller; a "uid" of somebody else is never served.
    if (r.userId.isEmpty())
        return QStringLiteral("not signed in");
    if (r.field(QStringLiteral("uid")) != r.userId)
        return QStringLiteral("uid is not the signed-in user");
    return QString();
}

// The today callback replaces the date only; time stamps still come from the clock through
// nowSec().
QDate RepeatTaskService::todayDate() const
{
    return today ? today() : Clock::instance().now().date();
}

qint64 RepeatTaskService::nowSec() const
{
    return Clock::instance().nowSec();
}

// Tells whether the template is finished before it could run on the given next day. A count above
// 0 decides alone and the date is then ignored. The end date itself still runs: with an end of 10
// May, next = 10 May gives false and 11 May gives true. Without an end the answer is false.
bool RepeatTaskService::endReached(const QJsonObject& task, const QDate& next) const
{
    const QJsonObject end =
        task.value(QStringLiteral("data")).toObject().value(QStringLiteral("end")).toObject();
    const qint64 limit = integerOf(end.value(QStringLiteral("count"))).value_or(0);
    if (limit > 0)
        return integerOf(task.value(QStringLiteral("count"))).value_or(0) >= limit;
    const QDate endDate = dateOf(end.value(QStringLiteral("date")));
    return endDate.isValid() && next > endDate;
}

// Builds the bills due up to and including today and advances "lastrun", "count" and "status" in
// the task passed in. It writes neither to the store nor to the maps, so the caller has to keep
// both the task and the returned bills. A template whose status is not 1 is left untouched.
QList<QJsonObject> RepeatTaskService::catchUp(const QString& userId, QJsonObject& task)
{
    QList<QJsonObject> made;
    if (integerOf(task.value(QStringLiteral("status"))) != 1)
        return made;
    const QJsonObject data = task.value(QStringLiteral("data")).toObject();
    const QDate start = dateOf(data.value(QStringLiteral("start")));
    const QDate last = dateOf(task.value(QStringLiteral("lastrun")));
    const QDate today = todayDate();
    // Resumes on the day after "lastrun", but not before the start. With lastrun 10 May, a start
    // of 1 May gives 11 May and a start of 20 May gives 20 May. A start in the future lies beyond
    // today and the loop does not run.
    QDate day = last.isValid() ? std::max(last.addDays(1), start) : start;
    // For a start 5000 days back, the walk begins 3660 days before today and the older days get no
    // bills. runsOn still receives the real start, so a "bystep" rule keeps its rhythm.
    if (day.daysTo(today) > kMaxCatchUpDays)
        day = today.addDays(-kMaxCatchUpDays);
    const QJsonObject rule = data.value(QStringLiteral("repeat")).toObject();
    const int type = integerOf(task.value(QStringLiteral("type"))).value_or(0);
    const qint64 now = nowSec();
    for (; day <= today; day = day.addDays(1)) {
        // Tested before each day with the count so far: a daily template limited to 3 that began
        // five days ago makes three bills and stops on the fourth day.
        if (endReached(task, day))
            break;
        // Moves forward on days without a bill too, so the next call does not walk them again.
        task.insert(QStringLiteral("lastrun"), day.toString(kDateFormat));
        if (!runsOn(rule, start, day))
            continue;
        const qint64 fromId = integerOf(data.value(QStringLiteral("fromid"))).value_or(-1);
        // "time" is the due day at the template's time of day, in local time, while "createtime"
        // and "updatetime" hold the moment of recording. A bill caught up later therefore still
        // carries its own date.
        QJsonObject bill{
            {QStringLiteral("id"), newBillId ? newBillId() : m_ids.next(kBillSequence, kFirstBillId)},
            {QStringLiteral("userid"), userId},
            {QStringLiteral("bookid"), integerOf(data.value(QStringLiteral("bookid"))).value_or(-1)},
            {QStringLiteral("type"), type},
            {QStringLiteral("money"), data.value(QStringLiteral("money")).toDouble()},
            {QStringLiteral("status"), 1},
            {QStringLiteral("time"), QDateTime(day, timeOf(data)).toSecsSinceEpoch()},
            {QStringLiteral("createtime"), now},
            {QStringLiteral("updatetime"), now},
            {QStringLiteral("remark"), data.value(QStringLiteral("remark"))},
            {QStringLiteral("images"), data.value(QStringLiteral("images"))},
            {QStringLiteral("packid"), task.value(QStringLiteral("packid"))},
            {QStringLiteral("platform"), kSourceRepeat},
        };
        // "fromid" of the template becomes the bill's "fromid" for two-asset types and its
        // "assetid" for the others.
        if (isTwoAssetType(type)) {
            bill.insert(QStringLiteral("fromid"), fromId);
            bill.insert(QStringLiteral("targetid"), data.value(QStringLiteral("targetid")));
        } else {
            bill.insert(QStringLiteral("assetid"), fromId);
            bill.insert(QStringLiteral("cateid"), data.value(QStringLiteral("cateid")));
            if (data.value(QStringLiteral("category")).isObject())
                bill.insert(QStringLiteral("category"), data.value(QStringLiteral("category")));
        }
        made.append(bill);
        // Has to be raised inside the loop, since endReached reads it for the next day.
        task.insert(QStringLiteral("count"), integerOf(task.value(QStringLiteral("count"))).value_or(0) + 1);
    }
    // Status -1 marks a finished template. Asking about tomorrow ends it at once when today was
    // its last date, instead of at the next call.
    if (endReached(task, today.addDays(1)))
        task.insert(QStringLiteral("status"), -1);
    return made;
}

// Writes the template first and then its new bills, and gives up at the first write that fails.
// Without a store the data lives in memory alone and the result is true, so callers carry on.
bool RepeatTaskService::store(const QString& userId, const QJsonObject& task,
                              const QList<QJsonObject>& newBills)
{
    if (!m_store)
        return true;
    const QString key = QString::number(integerOf(task.value(QStringLiteral("id"))).value_or(0));
    // The template is wrapped under "task", the form the constructor unwraps; bills are stored as
    // they are.
    if (!m_store->put(kTaskKind, userId, key, {{QStringLiteral("task"), task}}))
        return false;
    for (const QJsonObject& bill : newBills) {
        const QString billKey = QString::number(integerOf(bill.value(QStringLiteral("id"))).value_or(0));
        if (!m_store->put(kBillKind, userId, billKey, bill))
            return false;
    }
    return true;
}

namespace {

/// The reply: the template without the service's own bookkeeping, and the new bills.
QJsonObject replyOf(QJsonObject task, const QList<QJsonObject>& bills)
{
    // The task is a copy, so the caller's own keeps "lastrun", which catchUp needs.
    task.remove(QStringLiteral("lastrun"));
    QJsonObject reply{{QStringLiteral("task"), task}};
    if (!bills.isEmpty()) {
        QJsonArray list;
        for (const QJsonObject& b : bills)
            list.append(b);
        reply.insert(QStringLiteral("bills"), list);
    }
    return reply;
}

/// Why the template's data cannot be run; empty when it can.
QString dataRefusal(int type, const QJsonObject& data)
{
    if (!QList<int>{0, 1, 2, 3, 5}.contains(type))
        return QStringLiteral("unknown bill type");
    const QDate start = dateOf(data.value(QStringLiteral("start")));
    if (!start.isValid())
        return QStringLiteral("start is no date");
    const QJsonObject rule = data.value(QStringLiteral("repeat")).toObject();
    const QString kind = rule.value(QStringLiteral("type")).toString();
    // These are the kinds runsOn knows; a template with another kind would be accepted and then
    // not run on any day.
    if (!QStringList{QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month"),
                     QStringLiteral("year"), QStringLiteral("bystep")}
             .contains(kind))
        return QStringLiteral("unknown repetition");
    // "day" is the one kind that needs no values.
    if (kind != QLatin1String("day") && valuesOf(rule).isEmpty())
        return QStringLiteral("repetition without values");
    const QJsonValue money = data.value(QStringLiteral("money"));
    // An amount sent as text is refused, since isDouble() is false for it; 0 is allowed.
    if (!money.isDouble() || money.toDouble() < 0)
        return QStringLiteral("bad money");
    if (!AmountLimits::fits(money.toDouble()))
        return QStringLiteral("the amount is beyond what can be entered (at most 99,999,999.99 in size)");
    const qint64 from = integerOf(data.value(QStringLiteral("fromid"))).value_or(-1);
    const qint64 target = integerOf(data.value(QStringLiteral("targetid"))).value_or(-1);
    if (isTwoAssetType(type)) {
        // Missing ids were read as -1 above, so this also refuses a transfer that lacks one of its
        // assets.
        if (from <= 0 || target <= 0 || from == target)
            return QStringLiteral("a transfer needs two different assets");
    } else if (integerOf(data.value(QStringLiteral("cateid"))).value_or(-1) <= 0) {
        return QStringLiteral("no category");
    }
    const QJsonValue end = data.value(QStringLiteral("end"));
    // A missing or null "end" means the template runs without limit.
    if (!end.isNull() && !end.isUndefined()) {
        if (!end.isObject())
            return QStringLiteral("bad end");
        const QJsonObject e = end.toObject();
        const QDate endDate = dateOf(e.value(QStringLiteral("date")));
        const qint64 count = integerOf(e.value(QStringLiteral("count"))).value_or(0);
        // One usable limit is enough. With a count above 0 the date is not checked, in line with
        // endReached, which ignores it then.
        if (count <= 0 && !endDate.isValid())
            return QStringLiteral("bad end");
        if (count <= 0 && endDate < start)
            return QStringLiteral("end before start");
    }
    return QString();
}

} // namespace

// Creates a template, or edits the one named by "id", and records what is due straight away. The
// checks run from the caller through the template's data to the book, and all of them come before
// an id is drawn or a bill is made.
ServerReply RepeatTaskService::submit(const ServerRequest& r)
{
    const QString v = r.field(QStringLiteral("v"));
    // Noted before the checks, so refused submissions are kept as well.
    m_submitted.append(v);
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, m_failMessage);
    if (const QString why = refusal(r); !why.isEmpty())
        return ServerReply::error(1001, why);
    const QJsonObject in = QJsonDocument::fromJson(v.toUtf8()).object();
    // The default of -1 makes a missing type fail in dataRefusal; 0 would pass as a valid type.
    const int type = int(integerOf(in.value(QStringLiteral("type"))).value_or(-1));
    if (!in.value(QStringLiteral("data")).isObject())
        return ServerReply::error(1001, QStringLiteral("bad template"));
    const QJsonObject data = in.value(QStringLiteral("data")).toObject();
    if (const QString why = dataRefusal(type, data); !why.isEmpty())
        return ServerReply::error(1001, why);
    // The bills it records go into this book: one the caller may use.
    if (auto refusal = m_access.book(r, integerOf(data.value(QStringLiteral("bookid"))).value_or(-1)))
        return *refusal;

    const QString userId = r.userId;
    const qint64 now = nowSec();
    QJsonObject task;
    const std::optional<qint64> id = integerOf(in.value(QStringLiteral("id")));
    if (id) {
        // Only the caller's own template can be edited; an id of anybody else is unknown here.
        if (!m_tasks.value(userId).contains(*id))
            return ServerReply::error(1001, QStringLiteral("no such recurring bill"));
        // A copy: the held template stays as it was until the store has accepted the new one.
        task = m_tasks.value(userId).value(*id);
        const QJsonObject oldData = task.value(QStringLiteral("data")).toObject();
        // A new start or rule counts again from the new start.
        if (oldData.value(QStringLiteral("start")) != data.value(QStringLiteral("start")) ||
            oldData.value(QStringLiteral("repeat")) != data.value(QStringLiteral("repeat"))) {
            const QDate start = dateOf(data.value(QStringLiteral("start")));
            const QDate last = dateOf(task.value(QStringLiteral("lastrun")));
            // Dropped only when the new start lies after it. With an earlier start "lastrun"
            // stays, so catchUp goes on from the day after it and does not record past days twice.
            if (last.isValid() && start > last)
                task.remove(QStringLiteral("lastrun"));
        }
    } else {
        // Two draws from one sequence, so a template's id and "packid" differ.
        const qint64 newId = m_ids.next(kTaskSequence, kFirstTaskId);
        task = QJsonObject{
            {QStringLiteral("id"), newId},
            {QStringLiteral("createtime"), integerOf(in.value(QStringLiteral("createtime"))).value_or(now)},
            {QStringLiteral("count"), 0},
            {QStringLiteral("status"), 1},
            {QStringLiteral("packid"), m_ids.next(kTaskSequence, kFirstTaskId)},
        };
    }
    task.insert(QStringLiteral("userid"), userId);
    task.insert(QStringLiteral("type"), type);
    task.insert(QStringLiteral("updatetime"), now);
    task.insert(QStringLiteral("data"), data);
    // Revives a finished template when the edit leaves it room: with 3 bills made, raising the
    // count limit from 3 to 5 sets it running again. The new data must already be in the task
    // because endReached reads it from there. A paused template (status 0) stays paused.
    if (integerOf(task.value(QStringLiteral("status"))) == -1 && !endReached(task, todayDate().addDays(1)))
        task.insert(QStringLiteral("status"), 1);

    // The maps and onBill wait until store() has succeeded, so a failed write leaves the templates
    // and bills in memory unchanged.
    const QList<QJsonObject> made = catchUp(userId, task);
    if (!store(userId, task, made)) {
        return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
    }
    m_tasks[userId].insert(integerOf(task.value(QStringLiteral("id"))).value_or(0), task);
    for (const QJsonObject& bill : made) {
        m_bills[userId].append(bill);
        if (onBill)
            onBill(userId, bill);
    }
    return ServerReply::ok(replyOf(task, made));
}

// Pauses a running template (1 to 0) and resumes one in another status. A finished one (-1) is set
// to 1 as well, but catchUp finds its end reached, makes no bill and puts it back to -1.
ServerReply RepeatTaskService::toggle(const ServerRequest& r)
{
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, m_failMessage);
    if (const QString why = refusal(r); !why.isEmpty())
        return ServerReply::error(1001, why);
    const QString userId = r.userId;
    // The form field is text; wrapped as a JSON value it goes through integerOf, which gives
    // nullopt for an empty or unreadable id.
    const std::optional<qint64> id = integerOf(QJsonValue(r.field(QStringLiteral("did"))));
    if (!id || !m_tasks.value(userId).contains(*id))
        return ServerReply::error(1001, QStringLiteral("no such recurring bill"));
    QJsonObject task = m_tasks.value(userId).value(*id);
    QList<QJsonObject> made;
    if (integerOf(task.value(QStringLiteral("status"))) == 1) {
        task.insert(QStringLiteral("status"), 0);
    } else {
        // Resumed only while its book is still one of the caller's.
        const qint64 bookId =
            integerOf(task.value(QStringLiteral("data")).toObject().value(QStringLiteral("bookid"))).value_or(-1);
        if (auto refusal = m_access.book(r, bookId))
            return *refusal;
        // A resumed template records nothing for the days it was paused.
        task.insert(QStringLiteral("lastrun"), todayDate().addDays(-1).toString(kDateFormat));
        // Must be set before catchUp, which returns at once for another status. With "lastrun" at
        // yesterday, today is the first day looked at.
        task.insert(QStringLiteral("status"), 1);
        made = catchUp(userId, task);
    }
    task.insert(QStringLiteral("updatetime"), nowSec());
    if (!store(userId, task, made)) {
        return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
    }
    m_tasks[userId].insert(*id, task);
    for (const QJsonObject& bill : made) {
        m_bills[userId].append(bill);
        if (onBill)
            onBill(userId, bill);
    }
    return ServerReply::ok(replyOf(task, made));
}

// Deletes the template alone; the bills it has recorded stay.
ServerReply RepeatTaskService::remove(const ServerRequest& r)
{
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, m_failMessage);
    if (const QString why = refusal(r); !why.isEmpty())
        return ServerReply::error(1001, why);
    const QString userId = r.userId;
    const std::optional<qint64> id = integerOf(QJsonValue(r.field(QStringLiteral("did"))));
    if (!id || !m_tasks.value(userId).contains(*id))
        return ServerReply::error(1001, QStringLiteral("no such recurring bill"));
    // The store comes first: if the row cannot be removed, the template also stays in memory and
    // the caller can try again.
    if (m_store && !m_store->remove(kTaskKind, userId, QString::number(*id)))
        return ServerReply::error(500, QStringLiteral("storage failure, nothing was saved"));
    m_tasks[userId].remove(*id);
    return ServerReply::okWithoutData();
}

// Reads only: no due bills are recorded here, so "count" and "status" are as the last change left
// them.
ServerReply RepeatTaskService::list(const ServerRequest& r)
{
    if (m_failCode != 0)
        return ServerReply::error(m_failCode, m_failMessage);
    if (const QString why = refusal(r); !why.isEmpty())
        return ServerReply::error(1001, why);
    // The "sort" of "flts": creation time, status, runs or bill type, and
    // the direction; creation time descending when it cannot be read.
    const QStringList sort = QJsonDocument::fromJson(r.field(QStringLiteral("flts")).toUtf8())
                                 .object()
                                 .value(QStringLiteral("sort"))
                                 .toString()
                                 .split(QLatin1Char(','));
    bool ok = false;
    // The number is an index into kSortKeys, so it has to be held within 0 to 3. "2,1" sorts by
    // count ascending, "1" by status descending, and a missing sort gives 0 and descending.
    int type = sort.value(0).trimmed().toInt(&ok);
    if (!ok || type < 0 || type > 3)
        type = 0;
    const bool asc = ok && sort.value(1).trimmed() == QStringLiteral("1");
    static const char* const kSortKeys[] = {"createtime", "status", "count", "type"};
    const QLatin1String key(kSortKeys[type]);
    QList<QJsonObject> list = tasks(r.userId);
    // Stable, so templates with equal values keep the id order of tasks(), in both directions. A
    // missing value compares as 0.
    std::stable_sort(list.begin(), list.end(), [&key, asc](const QJsonObject& a, const QJsonObject& b) {
        const double va = a.value(key).toDouble();
        const double vb = b.value(key).toDouble();
        return asc ? va < vb : va > vb;
    });
    QJsonArray out;
    // Passed through replyOf without bills to strip "lastrun" here too.
    for (const QJsonObject& t : list)
        out.append(replyOf(t, {}).value(QStringLiteral("task")));
    return ServerReply::ok(QJsonObject{{QStringLiteral("list"), out}});
}

} // namespace zv::server
