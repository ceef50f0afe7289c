#include "server/budget_list_service.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zv::test {

namespace {

QString budgetStoreKey(const QString& userId, const QString& bookId, const QString& period)
{
    return userId + QLatin1Char('|') + bookId + QLatin1Char('|') + period;
}

/// The period value of "flts": {"month":"2024,5"} or {"year":"2024"}.
QString budgetPeriodOf(const QString& flts)
{
    const QJsonObject o = QJsonDocument::fromJson(flts.toUtf8()).object();
    if (o.contains(QStringLiteral("month")))
        return o.value(QStringLiteral("month")).toString();
    return o.value(QStringLiteral("year")).toString();
}

} // namespace

BudgetListService::BudgetListService(TestServer& server)
{
    server.setHandler(QStringLiteral("budget"), QStringLiteral("list"), [this](const ServerRequest& r) {
        Call call{r.field(QStringLiteral("uid")), r.field(QStringLiteral("bookid")),
                  r.field(QStringLiteral("flts")), std::nullopt, r.header("timezoneoffset")};
        if (r.hasField(QStringLiteral("range")))
            call.range = r.field(QStringLiteral("range"));
        m_calls.append(call);
        if (m_failCode != 0)
            return ServerReply::error(m_failCode, QStringLiteral("failed"));
        if (m_noList)
            return ServerReply::ok(QJsonObject());
        const QString period = budgetPeriodOf(call.flts);
        if (!r.hasField(QStringLiteral("bookid")) || period.isEmpty())
            return ServerReply::error(1001, QStringLiteral("bad request"));
        QJsonArray list;
        for (const QJsonObject& b : m_budgets.value(budgetStoreKey(call.uid, call.bookId, period)))
            list.append(b);
        return ServerReply::ok(QJsonObject{{QStringLiteral("list"), list}});
    });
}

void BudgetListService::setBudgets(const QString& userId, qint64 bookId, const QString& period,
                                   const QList<QJsonObject>& budgets)
{
    m_budgets.insert(budgetStoreKey(userId, QString::number(bookId), period), budgets);
}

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
    if (cateId)
        b.insert(QStringLiteral("cateid"), *cateId);
    return b;
}

} // namespace zv::test
