#pragma once

#include "net/abs_request.h"

#include <QList>

#include <functional>
#include <optional>
#include <utility>

namespace zv {

/// Builders of the error callbacks with which a screen takes over some of
/// the server's nested refusal codes (code 8888 whose message is a JSON
/// object with "code" and "msg").
class ApiRequestHelper final
{
public:
    /// A nested code and the handler that receives its "msg".
    using Entry = std::pair<std::optional<int>, std::function<void(const QString&)>>;

    /// A callback that, for code 8888 whose nested code matches an entry
    /// (first match in order), calls that entry's handler with "msg" and
    /// returns true. Anything else (another code, an unreadable message, no
    /// "msg", no match) returns false and leaves the reply to the envelope,
    /// the sign-out of code 40005 included.
    static AbsRequest::ErrorCallback buildOnRequestErrorMultiple(const QList<Entry>& entries);
    /// The callback of a one-entry list.
    static AbsRequest::ErrorCallback
    buildOnRequestErrorWithExtraMsg(std::optional<int> code, std::function<void(const QString&)> handler);
};

} // namespace zv
