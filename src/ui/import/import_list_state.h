#pragma once

#include "model/import_pack.h"

#include <QCoroTask>
#include <QObject>

namespace zv {

/// The import records: the user's batches in the server's order, their
/// reload, and the deletion of one batch (on the server, then its bills in
/// the local table). `changed` asks the page to rebuild.
class ImportListState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportListState)

public:
    explicit ImportListState(QObject* parent = nullptr);

    const QList<ImportPack>& packs() const { return m_packs; }
    /// Replaces the list as a load does.
    void setPacks(const QList<ImportPack>& packs);

    /// Replaces the list with the server's; a failed call keeps it.
    QCoro::Task<void> load();
    /// Deletes the batch on the server; on success drops it from the list,
    /// deletes the user's local bills of it and sends
    /// "bill.main_refresh_local". `busy` is called with true before the
    /// call and false after it.
    QCoro::Task<void> remove(ImportPack pack, std::function<void(bool)> busy = {});

Q_SIGNALS:
    void changed();

private:
    QList<ImportPack> m_packs;
};

} // namespace zv
