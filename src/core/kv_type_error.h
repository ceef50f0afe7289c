#pragma once

#include <stdexcept>
#include <string>

namespace zv {

/// Raised by a KV read when the stored value is of another kind than the one
/// asked for (a text read as an integer). Callers that expect such leftovers
/// catch it.
class KvTypeError final : public std::runtime_error
{
public:
    explicit KvTypeError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace zv
