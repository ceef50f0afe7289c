#pragma once

#include "db/bill_derived_upkeep.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QWidget;

namespace zv {

/// Keeps the tables derived from the bills (the kept statistics and the
/// word index, BillDerivedUpkeep) up to date while the window is open.
///
/// It looks a second after start-up and then every two seconds. Months
/// changed since their count are counted again quietly, one short step per
/// turn of the event loop. A filling or a new count of every bill (a file
/// from an earlier build, another base currency or time zone) runs behind
/// the busy dialog with its progress, the window painting between the
/// steps; a process stopped meanwhile goes on from there at its next start.
/// Nothing runs while another local write holds a transaction open, nor
/// on a file that may only be read.
class DerivedDataUpkeep final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DerivedDataUpkeep)

public:
    static constexpr int kFirstLookMs = 1000;
    static constexpr int kLookEveryMs = 2000;

    /// The window is the busy dialog's context.
    explicit DerivedDataUpkeep(QWidget* window, QObject* parent = nullptr);
    ~DerivedDataUpkeep() override;

    void start();
    /// Looks now (tests).
    void look();
    /// Whether a run is under way.
    bool isRunning() const { return bool(m_run); }

Q_SIGNALS:
    /// A run ended, with its error or without one.
    void ran(bool ok);

private:
    void quietStep();
    QCoro::Task<void> build();
    void end(const DbResult<void>& result);

    QPointer<QWidget> m_window;
    QTimer m_timer;
    /// Shared with a build's task, which may outlive this object at shutdown.
    std::shared_ptr<BillDerivedUpkeep> m_run;
    /// A build that failed is not tried again by this process.
    bool m_buildFailed = false;
};

} // namespace zv
