/*
 * Converts help questions with plain Qt JSON calls instead of a JsonReader, so a member of the
 * wrong kind is dropped silently and the outcome is either none or a question, not an error.
 */
#include "model/common_question.h"

#include <QJsonObject>
#include <QJsonValue>

namespace zv {

namespace {

std::optional<QString> questionText(const QJsonObject& json, const QString& key)
{
    const QJsonValue v = json.value(key);
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

QJsonValue questionTextOrNull(const std::optional<QString>& text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

ReadResult<CommonQuestion> CommonQuestion::fromJson(const QJsonObject& json)
{
    const std::optional<QString> title = questionText(json, QStringLiteral("title"));
    if (!title)
        return ReadResult<CommonQuestion>::none();
    CommonQuestion q;
    q.title = *title;
    q.answer = questionText(json, QStringLiteral("answer"));
    const std::optional<QString> steps = questionText(json, QStringLiteral("steps"));
    // Splitting an empty text would give a list with one empty step, so the list stays empty here
    // and toJson writes it as null.
    if (steps && !steps->isEmpty())
        q.steps = steps->split(QLatin1Char('\n'));
    q.url = questionText(json, QStringLiteral("url"));
    q.keywords = questionText(json, QStringLiteral("keywords"));
    return q;
}

QJsonObject CommonQuestion::toJson() const
{
    // Line breaks separate the steps in both directions, so a step that itself contains a break
    // would be read back as two.
    return QJsonObject{
        {QStringLiteral("title"), title},
        {QStringLiteral("answer"), questionTextOrNull(answer)},
        {QStringLiteral("steps"),
         steps.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(steps.join(QLatin1Char('\n')))},
        {QStringLiteral("url"), questionTextOrNull(url)},
        {QStringLiteral("keywords"), questionTextOrNull(keywords)},
    };
}

} // namespace zv
