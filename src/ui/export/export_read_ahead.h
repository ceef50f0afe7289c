#pragma once

#include "db/bill_list_assembler.h"
#include "db/db_result.h"
#include "model/bill.h"
#include "ui/export/export_month.h"

#include <QCoroTask>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

/// Reads the months of an export ahead of the writer, on worker threads that
/// each open a connection of their own to the same database file, so the
/// reading of a large ledger is shared between cores while the UI thread
/// writes one month after the other and keeps the window painting.
///
/// Months are handed out in order (`take`); at most `ahead` months past the
/// last one taken are read or held, so a ledger of a million bills is never
/// held at once. `monthRead` is emitted on the object's thread when a month
/// has been read (`waitFor` awaits that). A failed read comes back as that month's error. Stopping
/// (or destroying the object) lets the months in work finish and reads no
/// more; the destructor waits for the workers.
class ExportReadAhead final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportReadAhead)

public:
    /// Reads month `index` on a worker thread, with the worker's connection
    /// installed and the categories it has read so far.
    using ReadMonth = std::function<DbResult<ExportMonth>(int index, BillListAssembler::Categories& categories)>;

    /// Months `first` to `end - 1` of the file at `databasePath`.
    ExportReadAhead(QString databasePath, int first, int end, int workers, int ahead, ReadMonth read);
    ~ExportReadAhead() override;

    /// The longest wait between two looks at a month not read yet.
    static constexpr int kWaitMs = 50;

    /// The worker count for this machine: the cores but one, at most six, at least
    /// one (the writer on the UI thread only writes the rows the workers made).
    static int workersForThisMachine();
    /// Runs `work` on the calling thread (not the UI thread) with a reader
    /// connection of its own to the file at `databasePath` installed.
    static void withReader(const QString& databasePath, const std::function<void()>& work);
    /// Runs `work` on a thread of its own and completes, from the event
    /// loop, once it returned; the UI thread keeps handling events meanwhile.
    static QCoro::Task<void> runOnWorker(const std::function<void()>& work);

    bool isReady(int index) const;
    /// Completes once the month is read (or the workers stopped), always
    /// from the event loop, never inside the notification of a worker.
    QCoro::Task<void> waitFor(int index);
    /// The month's bills; waits for them when they are not read yet.
    DbResult<ExportMonth> take(int index);
    void stop();

Q_SIGNALS:
    void monthRead();

private:
    void work();
    void readMonths();

    const QString m_path;
    const int m_end;
    const int m_ahead;
    const ReadMonth m_read;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next;
    int m_taken;
    bool m_stopped = false;
    std::map<int, DbResult<ExportMonth>> m_done;
    std::vector<std::thread> m_workers;
};

} // namespace zv
