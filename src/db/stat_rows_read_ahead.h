#pragma once

#include "db/db_result.h"
#include "model/stat/stat_totals_row.h"

#include <QString>

#include <functional>
#include <optional>
#include <thread>

namespace zv {

/// The kept month rows of one book (BillStatDao::readMonthRows) read on a
/// thread of its own, over a reading connection to the database file in the
/// given folder, while the caller reads another book's on its own connection.
/// A period of several books then costs about the reading of its largest book
/// instead of the sum of them all.
///
/// Each row is handed to `take` on the reading thread as it is read (the row
/// is reused for the next); what `take` fills is the caller's again once
/// `wait` returned.
class StatRowsReadAhead final
{
public:
    using Take = std::function<void(const StatTotalsRow&)>;

    StatRowsReadAhead(const QString& folder, qint64 bookId, int fromMonth, int toMonth,
                      std::optional<QString> userId, Take take);
    /// Waits for the reading.
    ~StatRowsReadAhead();
    StatRowsReadAhead(const StatRowsReadAhead&) = delete;
    StatRowsReadAhead& operator=(const StatRowsReadAhead&) = delete;

    /// Waits for the reading; its error, if it failed.
    DbResult<void> wait();

    /// The folder whose file a reading connection would open: the open
    /// file's, when the process-wide connection may be read beside now (open,
    /// named as a provider over its folder names it, and no transaction open
    /// on it, whose writes another connection would not see); none otherwise.
    static std::optional<QString> sharedFolder();

private:
    std::thread m_thread;
    DbResult<void> m_result;
};

} // namespace zv
