/*
 * Turns a filled-in book form into the JSON object for the submit call.
 */
#include "net/api/book_submit_form.h"

#include "model/book_config.h"

namespace zv {

QJsonObject BookSubmitForm::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), name.trimmed());
    // QJsonValue() is JSON null, so the key stays in the object even without a cover.
    json.insert(QStringLiteral("cover"), cover ? QJsonValue(*cover) : QJsonValue());
    if (type)
        json.insert(QStringLiteral("type"), *type);
    if (bookId)
        json.insert(QStringLiteral("bookid"), *bookId);
    const std::optional<QString> range = BookConfig::buildRangeValue(monthStartDay);
    json.insert(QStringLiteral("range"), range ? QJsonValue(*range) : QJsonValue());
    return json;
}

} // namespace zv
