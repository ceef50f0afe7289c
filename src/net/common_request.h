#pragma once

#include "net/abs_request.h"

namespace zv {

/// The request every API group creates: an `AbsRequest` with the field
/// operations the groups share. Each adds one form field under a fixed name
/// with the same rules as `param` (first value wins, none adds nothing).
class CommonRequest final : public AbsRequest
{
public:
    CommonRequest& path(const QString& controller, const QString& action)
    {
        AbsRequest::path(controller, action);
        return *this;
    }
    template <class T> CommonRequest& param(const QString& name, const T& value)
    {
        AbsRequest::param(name, value);
        return *this;
    }
    CommonRequest& header(qint64 seconds)
    {
        AbsRequest::header(seconds);
        return *this;
    }
    CommonRequest& silent()
    {
        AbsRequest::silent();
        return *this;
    }
    CommonRequest& quiet()
    {
        AbsRequest::quiet();
        return *this;
    }

    /// "uid": the user id (an empty text still goes out, empty).
    CommonRequest& userId(const QString& id) { return param(QStringLiteral("uid"), id); }
    /// "bookid".
    CommonRequest& bookId(qint64 id) { return param(QStringLiteral("bookid"), id); }
    /// "t": an integer kind.
    CommonRequest& type(int t) { return param(QStringLiteral("t"), t); }
    /// "v": the call's main value (text, number, flag or JSON text).
    template <class T> CommonRequest& value(const T& v) { return param(QStringLiteral("v"), v); }
    /// "did": the id of the record acted on.
    template <class T> CommonRequest& dataId(const T& id) { return param(QStringLiteral("did"), id); }
    /// "page": always 0.
    CommonRequest& pageIndex() { return param(QStringLiteral("page"), 0); }
};

} // namespace zv
