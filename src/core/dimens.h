#pragma once

namespace zv {

/// Shared layout sizes in logical pixels.
class Dimens final
{
public:
    Dimens() = delete;

    /// Horizontal padding of page content: 16.
    static int getContentPaddingH();
};

} // namespace zv
