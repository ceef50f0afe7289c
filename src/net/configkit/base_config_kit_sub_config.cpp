/*
 * Reads both bounds with -1 as the default, which inRange treats as unbounded on either side.
 */
#include "net/configkit/base_config_kit_sub_config.h"

#include "model/json_read.h"

namespace zv {

void BaseConfigKitSubConfig::readRange(JsonReader& reader)
{
    minVersionCode = reader.integerOr(QStringLiteral("minVersionCode"), -1);
    maxVersionCode = reader.integerOr(QStringLiteral("maxVersionCode"), -1);
}

} // namespace zv
