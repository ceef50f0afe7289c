/*
 * Builds both import results on RecordParser, the pack in one delegated call, the categories
 * element by element.
 */
#include "net/parser/import_parsers.h"

#include "net/parser/record_parser.h"

namespace zv {

QVariant ImportPackParser::parseFromJson(const QJsonValue& payload) const
{
    return RecordParser<ImportPack>(QStringLiteral("pack")).parseFromJson(payload);
}

QVariant ImportResultParser::parseFromJson(const QJsonValue& payload) const
{
    if (!payload.isObject())
        return QVariant();
    ImportResult result;
    // A missing "cates" makes parseList give none, which becomes an empty list, so the result
    // itself stays valid.
    result.cates =
        parseList<Category>(payload.toObject().value(QStringLiteral("cates")), [](const QJsonObject& o) {
            return RecordParser<Category>::read(o);
        }).value_or(QList<Category>());
    return QVariant::fromValue(result);
}

} // namespace zv
