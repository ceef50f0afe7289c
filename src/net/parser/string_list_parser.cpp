/*
 * Accepts only JSON strings as entries: a number gives none instead of being turned into text.
 */
#include "net/parser/string_list_parser.h"

namespace zv {

std::optional<QString> StringListParser::parseItem(const QJsonValue& element) const
{
    if (!element.isString())
        return std::nullopt;
    return element.toString();
}

} // namespace zv
