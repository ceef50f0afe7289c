#pragma once

namespace zv {

/// Three values set together (the statistics header uses a label, a value
/// text and an optional action).
template <typename A, typename B, typename C> struct Triple
{
    A first;
    B second;
    C third;
};

} // namespace zv
