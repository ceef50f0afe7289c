#include "app/derived_data_upkeep.h"

#include "db/bill_derived_upkeep.h"
#include "db/bill_stat_dao.h"
#include "db/db_provider.h"
#include "db/sqlite_handle.h"
#include "ui/kit/local_work_progress.h"

#include <QCoroSignal>
#include <QDebug>
#include <QFileInfo>
#include <QWidget>

#include <atomic>
#include <thread>

#include <sqlite3.h>

namespace zv {

namespace {

/// Whether a transaction is open on the UI thread's connection (a long
/// local write between its steps): the worker would only wait for its lock.
bool inTransaction()
{
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db)
        return true;
    sqlite3* handle = SqliteHandle::of(db.value());
    return handle && sqlite3_get_autocommit(handle) == 0;
}

} // namespace

/// A run on its worker thread; the thread writes `result` and `percent`,
/// the UI thread reads them.
struct DerivedDataUpkeep::Run
{
    std::thread thread;
    std::atomic<int> percent{0};
    DbResult<void> result;
    bool build = false;
};

DerivedDataUpkeep::DerivedDataUpkeep(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DerivedDataUpkeep::look);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_run && m_progress)
            m_progress->report(m_run->percent.load());
    });
}

DerivedDataUpkeep::~DerivedDataUpkeep()
{
    if (m_run && m_run->thread.joinable())
        m_run->thread.join();
}

void DerivedDataUpkeep::start()
{
    m_timer.start(kFirstLookMs);
}

void DerivedDataUpkeep::look()
{
    m_timer.stop();
    if (m_run)
        return;
    const auto later = [this] { m_timer.start(kLookEveryMs); };
    DBProvider& provider = DBProvider::db();
    if (provider.isReadOnly() || !provider.unreadableReason().isEmpty() || inTransaction())
        return later();
    const DbResult<BillDerivedUpkeep::Work> work = BillDerivedUpkeep::pending();
    if (!work || work.value() == BillDerivedUpkeep::Work::None ||
        (work.value() == BillDerivedUpkeep::Work::Build && m_buildFailed))
        return later();
    // The worker opens the same file on a connection of its own.
    const QFileInfo file(provider.openPath());
    if (file.fileName() != QLatin1String(DBProvider::kFileName)) {
        if (!m_elsewhere)
            qWarning().noquote() << "derived bill tables not brought up to date: the file" << file.filePath()
                                 << "is not in its folder";
        m_elsewhere = true;
        return later();
    }
    // Taken here, on the thread that may change them: the worker counts in
    // these and keeps them with its count, so a change meanwhile leaves the
    // count marked as made in the former ones and counted again.
    const QString currency = BillStatDao::currentCurrency();
    const QString zone = BillStatDao::currentZone();

    m_run = std::make_unique<Run>();
    Run* run = m_run.get();
    run->build = work.value() == BillDerivedUpkeep::Work::Build;
    if (run->build) {
        m_progress = std::make_unique<LocalWorkProgress>(m_window);
        m_progress->report(0);
        m_progressTimer.start();
    }
    const QString folder = file.absolutePath();
    run->thread = std::thread([this, run, folder, currency, zone] {
        {
            DBProvider connection(folder, folder);
            connection.makeWriter();
            DBProvider::setThreadInstance(&connection);
            BillDerivedUpkeep upkeep(currency, zone);
            DbResult<void> done = upkeep.begin();
            while (done && !upkeep.atEnd()) {
                done = upkeep.step();
                run->percent.store(upkeep.percent());
            }
            run->result = std::move(done);
            DBProvider::setThreadInstance(nullptr);
        }
        // This object outlives the thread: its destructor joins it first.
        QMetaObject::invokeMethod(this, &DerivedDataUpkeep::finish, Qt::QueuedConnection);
    });
}

void DerivedDataUpkeep::finish()
{
    if (!m_run)
        return;
    m_run->thread.join();
    const DbResult<void> result = std::move(m_run->result);
    if (!result) {
        qWarning().noquote() << "derived bill tables not brought up to date:" << result.error();
        if (m_run->build)
            m_buildFailed = true;
    }
    m_run.reset();
    m_progressTimer.stop();
    m_progress.reset();
    m_timer.start(kLookEveryMs);
    Q_EMIT ran(result.ok());
}

QCoro::Task<void> DerivedDataUpkeep::catchUp()
{
    QPointer<DerivedDataUpkeep> self(this);
    const std::chrono::milliseconds wait(kCatchUpMs);
    // A run under way may have read the marks before the new bills came.
    if (m_run) {
        if (m_run->build)
            co_return;
        co_await qCoro(this, &DerivedDataUpkeep::ran, wait);
        if (!self)
            co_return;
    }
    look();
    if (!m_run || m_run->build)
        co_return;
    co_await qCoro(this, &DerivedDataUpkeep::ran, wait);
}

} // namespace zv
