/*
 * Supplies the conversion of one element; the base class's loop drops those that give none.
 */
#include "net/parser/int_list_parser.h"

#include "net/parser/json_number.h"

namespace zv {

std::optional<qint64> IntListParser::parseItem(const QJsonValue& element) const
{
    return jsonWholeNumber(element);
}

} // namespace zv
