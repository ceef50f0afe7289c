#pragma once

#include "net/abs_request.h"

#include <QString>

#include <memory>
#include <optional>

namespace zv {

/// The service's refusals of a typed verification code, in the user's
/// language, for the code field of the page that asked for the code. The
/// service checks every code itself (the app only checks its form): a wrong
/// code is answered with the tries left, or with the wait the try started;
/// an account that must wait after wrong codes with its wait; an account no
/// code waits for (expired, used up) with a request for a new one.
class CodeRefusal final
{
public:
    CodeRefusal() = delete;

    /// A wrong, expired or used-up code.
    static constexpr int kWrongCode = 4003;
    /// The account must wait after too many wrong codes.
    static constexpr int kTooManyTries = 4014;

    /// The text for the code field when the reply refused the code; none
    /// for any other reply.
    static std::optional<QString> textOf(std::optional<int> code, const std::optional<QString>& message);
    /// An error callback for a request that carries a code: a refusal of the
    /// code is kept in `*text` and not toasted; any other refusal is left to
    /// the request layer.
    static AbsRequest::ErrorCallback keepIn(std::shared_ptr<std::optional<QString>> text);
};

} // namespace zv
