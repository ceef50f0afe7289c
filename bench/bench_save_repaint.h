#pragma once

namespace zv::bench {

class BenchBook;

/// Registers the save of a spending in the bill editor until the desktop
/// home, showing the bill's month, has repainted its list with it
/// ("save_to_repaint"), beside the floor of the statements it reads.
void registerSaveRepaintBenchmarks(BenchBook* book);

} // namespace zv::bench
