#pragma once

#include "server/test_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace zv::test {

/// The "budget/list" action of the test server: the budgets stored per
/// user, book and period ("flts" as sent, e.g. {"month":"2024,5"}). The
/// server's own check refuses a "uid" that is not the token's user; a call
/// without "bookid" or "flts" is refused (code 1001); a period nobody stored
/// answers an empty list. Counts the calls and can fail them.
class BudgetListService final
{
public:
    explicit BudgetListService(TestServer& server);
    Q_DISABLE_COPY_MOVE(BudgetListService)

    /// The budgets answered for (user, book, period value "2024,5" or "2024").
    void setBudgets(const QString& userId, qint64 bookId, const QString& period,
                    const QList<QJsonObject>& budgets);
    /// Answers the next calls with this code instead (0: answer normally).
    void failWith(int code) { m_failCode = code; }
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

    /// A budget in server form.
    static QJsonObject budget(qint64 id, const QString& userId, qint64 bookId, const QString& period,
                              int flag, double money, std::optional<qint64> cateId = std::nullopt);

private:
    QHash<QString, QList<QJsonObject>> m_budgets; // "uid|book|period" -> list
    QList<Call> m_calls;
    int m_failCode = 0;
    bool m_noList = false;
};

} // namespace zv::test
