#pragma once

#include "db/db_result.h"
#include "db/step_transaction.h"

#include <QList>
#include <QString>

#include <memory>

namespace zv {

/// The local part of deleting an account (see `AssetDataHelper::deleteAsset`)
/// in steps that share one transaction, so that a caller can serve its event
/// loop between them while the largest account's hundreds of thousands of
/// bills go. Nothing is visible to another connection before `commit()`; an
/// error, or an object destroyed before its commit (the window closed
/// meanwhile), rolls every step back, the account's row included.
///
/// The steps are slices of the account's bills in time order of about
/// `kBillsPerStep` bills each, found through the account's three indexes; the
/// last step runs the statements without a time bound and so also takes the
/// bills without a time.
class AssetDeletion final
{
public:
    static constexpr int kBillsPerStep = 4000;

    AssetDeletion(QString userId, qint64 assetId);
    ~AssetDeletion();
    AssetDeletion(const AssetDeletion&) = delete;
    AssetDeletion& operator=(const AssetDeletion&) = delete;

    /// Begins the transaction, deletes the account's row and plans the steps.
    DbResult<void> begin();
    /// Whether every step ran (false before `begin`).
    bool atEnd() const { return m_began && m_done >= stepCount(); }
    int stepCount() const { return int(m_bounds.size()) + 1; }
    int stepsDone() const { return m_done; }
    /// The share of the steps done, 0 to 100.
    int percent() const { return m_done * 100 / stepCount(); }
    /// Deletes and unlinks the next slice of the account's bills; an error
    /// rolls everything back and ends the deletion.
    DbResult<void> step();
    /// Commits once every step ran.
    DbResult<void> commit();

private:
    /// Time bounds: the steps take [-, b0), [b0, b1) ... and, last, everything left.
    static DbResult<QList<qint64>> planBounds(qint64 assetId);
    DbResult<void> fail(const QString& why);

    QString m_userId;
    qint64 m_assetId;
    StepTransaction m_tx;
    QList<qint64> m_bounds;
    int m_done = 0;
    bool m_began = false;
};

} // namespace zv
