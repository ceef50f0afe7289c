#pragma once

#include <QCoroTask>
#include <QObject>

namespace zv {

/// Keeps the device's account balances those of the service, whichever
/// screen is open. The service books bills of its own (a recurring bill's
/// day, an installment's period, an import) and moves their accounts there
/// only; the device learns the new balances from the service's asset list.
///
/// Once installed it asks for that list on sign-in, after every
/// synchronisation ("bill.on_sync_success") and whenever a screen says the
/// service booked something ("asset.refresh_force", "install_refresh_loc").
/// The answer is stored as the asset list pages store theirs (accounts named
/// by bills still waiting for the push keep the device's figures) and every
/// screen is told to read the stored accounts again ("asset.refresh_local").
/// An answer older than one already stored is dropped; a failed request
/// changes nothing and says nothing (the next event asks again).
class ServiceBalances final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceBalances)

public:
    static ServiceBalances& instance();

    /// Listens to the events above; a second call still listens once.
    static void install();
    /// Stops listening (shutdown, tests).
    static void uninstall();

    /// Asks the service now; true when its list was stored. Nothing is asked
    /// while nobody is signed in.
    QCoro::Task<bool> take();
    /// Whether a request is on its way.
    bool isTaking() const { return m_running > 0; }

Q_SIGNALS:
    /// A request ended; `stored` when its list reached the device.
    void taken(bool stored);

private:
    ServiceBalances() = default;

    int m_running = 0;
    quint64 m_nextRequest = 0;
    quint64 m_storedRequest = 0;
};

} // namespace zv
