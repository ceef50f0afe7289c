/*
 * Turns the data objects of two submit replies into beans, reading the single records through
 * RecordParser and sharing one helper for the bills. A missing or unreadable install or task
 * leaves its field empty without failing the whole reply.
 */
#include "net/parser/plan_parsers.h"

#include "net/parser/record_parser.h"

namespace zv {

namespace {

std::optional<QList<Bill>> readBills(const QJsonObject& data)
{
    return AbsParser::parseList<Bill>(data.value(QStringLiteral("bills")),
                                      [](const QJsonObject& o) { return RecordParser<Bill>::read(o); });
}

} // namespace

QVariant InstallmentSubmitParser::parseFromJson(const QJsonValue& payload) const
{
    // Only a payload that is no object gives none; an empty object still gives a bean, with
    // install empty.
    if (!payload.isObject())
        return QVariant();
    const QJsonObject data = payload.toObject();
    InstallmentSubmitBean bean;
    bean.install = RecordParser<Installment>::read(data.value(QStringLiteral("install")));
    bean.bills = readBills(data);
    return QVariant::fromValue(bean);
}

QVariant RepeatTaskSubmitParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    const QJsonObject data = payload.toObject();
    RepeatTaskSubmitBean bean;
    bean.task = RecordParser<RepeatTask>::read(data.value(QStringLiteral("task")));
    bean.bills = readBills(data);
    return QVariant::fromValue(bean);
}

} // namespace zv
