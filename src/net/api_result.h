#pragma once

#include <QJsonObject>
#include <QVariant>

#include <optional>

namespace zv {

/// The outcome of one server call. Every call ends in one of these, never in
/// an exception:
/// - `ec` 200: success; `json` is the reply's "data" object (none when the
///   reply had none) and `data` the parser's result (invalid without a parser);
/// - `ec` -1: no usable reply (connection, time-out, HTTP status, not JSON);
///   `json` and `data` are none;
/// - any other `ec` (or none when the reply had no code): the server refused
///   the call; `data` is an empty map and `json` none.
struct APIResult
{
    std::optional<int> ec;
    std::optional<QJsonObject> json;
    QVariant data;

    bool isSuccess() const { return ec == 200; }
    /// The parser's result as its type (a default value when there is none).
    template <class T> T dataAs() const { return data.value<T>(); }

    static APIResult localFailure() { return APIResult{-1, std::nullopt, QVariant()}; }
};

} // namespace zv
