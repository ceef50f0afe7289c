/*
 * Gives an invalid QVariant, the parsers' sign for none, whatever arrives.
 */
#include "net/parser/empty_parser.h"

namespace zv {

QVariant EmptyParser::parseFromJson(const QJsonValue& payload) const
{
    Q_UNUSED(payload)
    return {};
}

} // namespace zv
