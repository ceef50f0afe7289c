#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the unsynced-bills page: the waiting
/// bills of the signed-in user read, grouped by day and drawn; beside it the
/// floor, the same statement read through the raw C API.
void registerUnsyncListBenchmarks(BenchBook* book);

} // namespace zv::bench
