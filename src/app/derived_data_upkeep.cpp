#include "app/derived_data_upkeep.h"

#include "db/db_provider.h"
#include "db/sqlite_handle.h"
#include "net/catcher/start_task.h"
#include "ui/kit/local_work_progress.h"
#include "ui/kit/stepwise_run.h"

#include <QDebug>
#include <QWidget>

#include <sqlite3.h>

namespace zv {

namespace {

/// Whether a transaction is open on the connection (a long local write
/// between its steps): the upkeep's own would join it.
bool inTransaction()
{
    const DbResult<QSqlDatabase> db = DBProvider::db().database();
    if (!db)
        return true;
    sqlite3* handle = SqliteHandle::of(db.value());
    return handle && sqlite3_get_autocommit(handle) == 0;
}

} // namespace

DerivedDataUpkeep::DerivedDataUpkeep(QWidget* window, QObject* parent) : QObject(parent), m_window(window)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DerivedDataUpkeep::look);
}

DerivedDataUpkeep::~DerivedDataUpkeep() = default;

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
    m_run = std::make_shared<BillDerivedUpkeep>();
    if (const DbResult<void> began = m_run->begin(); !began)
        return end(began);
    if (work.value() == BillDerivedUpkeep::Work::Build) {
        startTask(build());
        return;
    }
    QTimer::singleShot(0, this, &DerivedDataUpkeep::quietStep);
}

void DerivedDataUpkeep::quietStep()
{
    if (!m_run)
        return;
    if (inTransaction()) {
        // A long write began meanwhile: what was counted stays, the rest waits.
        return end({});
    }
    if (const DbResult<void> done = m_run->step(); !done || m_run->atEnd())
        return end(done);
    QTimer::singleShot(0, this, &DerivedDataUpkeep::quietStep);
}

QCoro::Task<void> DerivedDataUpkeep::build()
{
    QPointer<DerivedDataUpkeep> self(this);
    const std::shared_ptr<BillDerivedUpkeep> run = m_run;
    LocalWorkProgress progress(m_window);
    progress.report(run->percent());
    const auto report = [&progress](int percent) { progress.report(percent); };
    const DbResult<void> done = co_await runStepwise(*run, report);
    progress.close();
    if (!self)
        co_return;
    if (!done)
        m_buildFailed = true;
    end(done);
}

void DerivedDataUpkeep::end(const DbResult<void>& result)
{
    if (!result)
        qWarning().noquote() << "derived bill tables not brought up to date:" << result.error();
    m_run.reset();
    m_timer.start(kLookEveryMs);
    Q_EMIT ran(result.ok());
}

} // namespace zv
