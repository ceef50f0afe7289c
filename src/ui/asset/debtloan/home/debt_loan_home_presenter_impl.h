#pragma once

#include "model/asset.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>

namespace zv {

class DebtLoanHomeView;

/// Reads the debts (sub-type 51) or loans (52) of one status for the debt
/// and loan home: the local table first, and the server's `asset/listloan`
/// when asked to, when the local list is empty or when its stamp
/// ("last_refresh_debtloan_home_<sub-type>_<status>", per user) is two hours
/// old. The server's list replaces the local rows of that kind and status.
///
/// Signed out, only the local list is read. Server requests are numbered: a
/// reply older than one already taken is dropped, so a slow early reply
/// never replaces a newer list on screen or in the table.
class DebtLoanHomePresenterImpl final
{
public:
    static constexpr qint64 kRefreshIntervalMs = 7200000;

    DebtLoanHomePresenterImpl(int stype, int status, QObject* viewObject, DebtLoanHomeView* view);

    /// The per-user stamp key of this kind and status.
    QString refreshTimeKey() const;

    /// Not forced: shows the local list and stops there when it is not empty
    /// and the stamp is fresh. Otherwise (or forced) asks the server.
    QCoro::Task<void> loadList(bool force, bool isDebt, int status);

    /// The local rows of the signed-in user, in the debt and loan order.
    QList<Asset> loadFromDB(bool isDebt, int status) const;
    /// Asks the server; on success stores and shows its list.
    QCoro::Task<void> loadFromAPI(int status);
    /// Replaces the local rows of this kind and status with `list` in one
    /// transaction, then stamps the time and leaves `list` as stored; no
    /// stamp when the write fails.
    bool saveList(QList<Asset>& list) const;

    int stype() const { return m_stype; }
    int status() const { return m_status; }

private:
    void show(const QList<Asset>& list);

    int m_stype;
    int m_status;
    QPointer<QObject> m_viewObject;
    DebtLoanHomeView* m_view = nullptr;
    quint64 m_nextRequest = 0;
    quint64 m_takenRequest = 0;
};

} // namespace zv
