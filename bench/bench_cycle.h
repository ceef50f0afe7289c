#pragma once

namespace zv::bench {

class BenchBook;

/// The bills of one installment plan and of one recurring-bill template by
/// their pack id (`BillDao::listByPackId`, what their detail pages read).
void registerCycleBenchmarks(BenchBook* book);

} // namespace zv::bench
