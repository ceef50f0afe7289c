#pragma once

namespace zv {

/// Set once at start-up from the device test; screens use larger paddings
/// and fonts when it is true. Desktop windows are never "large devices".
extern bool isLargeDevice;

} // namespace zv
