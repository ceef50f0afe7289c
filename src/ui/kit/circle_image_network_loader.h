#pragma once

namespace zv {

/// Lets circle images load their addresses through the network image cache
/// (decoded at the size they ask for), unless a loader is installed already.
/// Start-up calls it once.
void installCircleImageNetworkLoader();

} // namespace zv
