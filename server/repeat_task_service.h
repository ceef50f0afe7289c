#pragma once

#include "server/request_router.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace zv::server {

/// The "repeat_task" actions: each user's recurring-bill templates and the
/// bills the service records for them.
///
/// Every action needs a signed-in caller whose "uid" is the token's user
/// (code 1001 otherwise). "submit" reads "v" (a template with "data" as an
/// object), refuses (1001) a bill type other than 0, 1, 2, 3 or 5, a start
/// that is no date, an unknown rule kind or a rule without values where its
/// kind needs them, a negative amount, a transfer without two different
/// assets, another type without a category, an end date before the start and
/// an id the caller does not own. A new template gets the next id, its own
/// pack id, status 1 (running) and count 0; an edited one keeps its id,
/// creation time, pack id, count and status. The service then records the
/// template's runs from its start up to today that it has not recorded yet
/// (each a bill carrying the pack id, on the day at the template's time) and
/// answers {"task", "bills"}, "bills" only when it recorded some. A template
/// whose end is reached becomes finished (-1).
///
/// "toggle" ("did") pauses a running template (1 -> 0) and resumes any other
/// one (-> 1, or -1 when its end is already reached), recording the runs a
/// resumed template missed, and answers like "submit". "delete" ("did")
/// removes the caller's template. "list" answers the caller's templates as
/// {"list"} in the order of the "sort" of "flts" (creation time, status,
/// runs, bill type; creation time descending when unreadable). With a store
/// the templates are kept on disk; a failed write answers 500 and changes
/// nothing.
class RepeatTaskService final
{
public:
    explicit RepeatTaskService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(RepeatTaskService)

    /// Hears of every bill the service records (the local server syncs them).
    std::function<void(const QString& userId, const QJsonObject& bill)> onBill;
    /// The id of the next recorded bill; the service's own counter when not set.
    std::function<qint64()> newBillId;
    /// Today for the runs; the clock's local date when not set.
    std::function<QDate()> today;

    /// The caller's templates, by id.
    QList<QJsonObject> tasks(const QString& userId) const;
    /// One template; an empty object when the user has none of that id.
    QJsonObject task(const QString& userId, qint64 id) const;
    void setTask(const QString& userId, const QJsonObject& task);
    /// The bills recorded for the user's templates, in order.
    QList<QJsonObject> bills(const QString& userId) const { return m_bills.value(userId); }
    /// The "v" texts of the submit calls, in order.
    const QList<QString>& submitted() const { return m_submitted; }

    /// Answers the next calls of every action with this code instead (0: answer normally).
    void failWith(int code, const QString& message = QStringLiteral("failed"))
    {
        m_failCode = code;
        m_failMessage = message;
    }

    /// Whether the rule {"type", "value"} runs on `day` for a template starting on `start`.
    static bool runsOn(const QJsonObject& rule, const QDate& start, const QDate& day);

private:
    ServerReply submit(const ServerRequest& r);
    ServerReply toggle(const ServerRequest& r);
    ServerReply remove(const ServerRequest& r);
    ServerReply list(const ServerRequest& r);
    /// The caller or a refusal text; empty text when the call may go on.
    QString refusal(const ServerRequest& r) const;
    /// Records the runs of `task` not yet recorded, up to today; updates its
    /// count, status and last run day. Gives the new bills.
    QList<QJsonObject> catchUp(const QString& userId, QJsonObject& task);
    bool endReached(const QJsonObject& task, const QDate& after) const;
    /// Writes the template and the new bills; false when the store refused.
    bool store(const QString& userId, const QJsonObject& task, const QList<QJsonObject>& newBills);
    QDate todayDate() const;
    qint64 nowSec() const;

    ServerStore* m_store = nullptr;
    AccessRule& m_access;
    IdSequences& m_ids;
    QHash<QString, QHash<qint64, QJsonObject>> m_tasks; // uid -> id -> template
    QHash<QString, QList<QJsonObject>> m_bills;         // uid -> recorded bills
    QList<QString> m_submitted;
    int m_failCode = 0;
    QString m_failMessage;
};

} // namespace zv::server
