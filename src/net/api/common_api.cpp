/*
 * Asks the server for an upload token, sending the upload kind and the region mark from
 * ImageHostConfig, and reads the reply as one text.
 */
#include "net/api/common_api.h"

#include "core/image_host_config.h"
#include "net/common_request.h"
#include "net/parser/string_value_parser.h"

namespace zv {

QCoro::Task<APIResult> CommonAPI::getUploadToken(const QString& userId, int kind) const
{
    CommonRequest r;
    r.path(QStringLiteral("common"), QStringLiteral("uploadtoken"))
        .userId(userId)
        .param(QStringLiteral("dt"), kind)
        .param(QStringLiteral("location"), ImageHostConfig::getLocationConfig());
    r.parser = std::make_shared<StringValueParser>();
    return r.post();
}

} // namespace zv
