#pragma once

#include "net/api_result.h"
#include "net/common_request.h"

#include <QCoroTask>

#include <QString>

namespace zv {

/// The guard of calls whose caller stores the record the reply carries: a
/// code-200 reply without that record (an asset save without "asset", a
/// book save without "v", a user without "id") is not a success. Treating it
/// as one would let the caller write an empty record over its local copy.
class RequiredRecord final
{
public:
    /// The result unchanged, unless it is a success whose parser gave
    /// nothing: then the common network error toast naming what was
    /// missing, and a local failure (code -1) that the caller ignores.
    static APIResult require(APIResult result, const QString& what);
    /// Posts the request (default time-out) and applies `require` to its result.
    static QCoro::Task<APIResult> post(CommonRequest request, QString what);
};

} // namespace zv
