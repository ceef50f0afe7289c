#pragma once

#include "server/request_router.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace zv::server {

/// The "budget/list" and "budget/submitv2" actions: the budgets stored per
/// user, book and period ("flts" as sent, e.g. {"month":"2024,5"}). The
/// server's own check refuses a "uid" that is not the token's user; a call
/// without "bookid" or "flts" is refused (code 1001), as is a book the caller
/// may not use (the router's `AccessRule`); a period nobody stored answers
/// an empty list.
///
/// "submitv2" replaces the period's budgets with the "changelist" in its
/// order: it needs a signed-in caller, refuses (1001) a list that is not an
/// array of budgets of that book and period (type and "typeinfo" matching,
/// flag 1 or 2, a category for flag 2, no category twice, one total at most,
/// no negative limit, none beyond what the app can enter), keeps the ids and creation times of budgets it
/// already holds for the period, gives new ones the next id, and answers
/// the saved list. With a store the lists are kept on disk; a failed write
/// answers 500 and keeps the old list. Both actions count their calls and
/// can be made to fail.
class BudgetListService final
{
public:
    explicit BudgetListService(RequestRouter& server);
    Q_DISABLE_COPY_MOVE(BudgetListService)

    /// The budgets answered for (user, book, period value "2024,5" or "2024").
    void setBudgets(const QString& userId, qint64 bookId, const QString& period,
                    const QList<QJsonObject>& budgets);
    /// The budgets stored for (user, book, period value).
    QList<QJsonObject> budgets(const QString& userId, qint64 bookId, const QString& period) const;
    /// Answers the next "list" calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
    /// Answers the next "submitv2" calls with this code instead (0: save normally).
    void failSubmitWith(int code, const QString& message = QStringLiteral("failed"))
    {
        m_submitFailCode = code;
        m_submitFailMessage = message;
    }
    /// The category record a category budget's reply carries (user, book,
    /// category id); none when not set or not found, and the reply then
    /// carries only "cateid".
    std::function<std::optional<QJsonObject>(const QString&, qint64, qint64)> categoryOf;
    /// Answers code 200 with no "list" at all.
    void answerWithoutList(bool on) { m_noList = on; }

    struct Call
    {
        QString uid;
        QString bookId;
        QString flts;
        /// "range" as sent; none when absent.
        std::optional<QString> range;
        QByteArray timezoneOffset;
    };
    const QList<Call>& calls() const { return m_calls; }

    struct SubmitCall
    {
        QString uid;
        QString bookId;
        QString flts;
        /// "range" as sent; none when absent.
        std::optional<QString> range;
        QString changelist;
    };
    const QList<SubmitCall>& submitCalls() const { return m_submitCalls; }

    /// A budget in server form.
    static QJsonObject budget(qint64 id, const QString& userId, qint64 bookId, const QString& period,
                              int flag, double money, std::optional<qint64> cateId = std::nullopt);

private:
    ServerReply submit(const ServerRequest& r);
    /// The stored budgets with their category records, for a reply.
    /// Whose store keeps the book's budgets: the user's for their own book, the
    /// owner's for a book of theirs or one they joined.
    QString holderOf(const QString& userId, qint64 bookId) const;
    QJsonArray replyList(const QString& userId, qint64 bookId, const QList<QJsonObject>& budgets) const;

    ServerStore* m_store = nullptr;
    AccessRule& m_access;
    IdSequences& m_ids;
    QHash<QString, QList<QJsonObject>> m_budgets; // "uid|book|period" -> list
    QList<Call> m_calls;
    QList<SubmitCall> m_submitCalls;
    int m_failCode = 0;
    int m_submitFailCode = 0;
    QString m_submitFailMessage;
    bool m_noList = false;
};

} // namespace zv::server
