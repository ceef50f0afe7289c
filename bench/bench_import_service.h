#pragma once

namespace zv::bench {

/// Registers the import of a large CSV file through the zelvik-server
/// program, as a process of its own, with another user's requests timed
/// while the import is confirmed ("import_service/<rows>"), and the reading
/// of large workbooks with the service's peak memory and another user's
/// requests timed while it reads ("import_workbook/<rows>").
void registerImportServiceBenchmarks();

/// Stops the service; called while the application object is still there.
void finishImportServiceBenchmarks();

} // namespace zv::bench
