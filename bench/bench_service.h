#pragma once

namespace zv::bench {

class BenchBook;

/// Registers, for the book's size, the benchmarks against the service as a
/// program of its own (zelvik-server, built in the same tree): a 50,000-row
/// import confirmed until every bill is on the device ("import_50k_to_device")
/// and the push of 10,000 waiting bills ("push_to_server").
void registerServiceBenchmarks(BenchBook* book);

/// Stops the service; called while the application object still exists.
void finishServiceBenchmarks();

} // namespace zv::bench
