#pragma once

#include "model/asset.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <optional>

namespace zv {

/// The order of the assets of one type (and, from the debt pages, one sub
/// type) and one status, as the user drags it, and its saving: the server
/// first, the local sort column only once the server took the order.
class AssetSortPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetSortPageState)

public:
    /// `subType` -1: any sub type.
    AssetSortPageState(int type, int subType, int status, QObject* parent = nullptr);

    int type() const { return m_type; }
    int subType() const { return m_subType; }
    int status() const { return m_status; }

    /// Reads the signed-in user's assets of the page's type, sub type and
    /// status by their sort, newest first among equal sorts.
    void loadFromDB();
    /// None until loaded.
    const std::optional<QList<Asset>>& assets() const { return m_assets; }

    /// The user moved the asset at `oldIndex` so that it lands before the
    /// asset that was at `newIndex` (the list's length for the end).
    void onSortChanged(int oldIndex, int newIndex);
    bool isChanged() const { return m_changed; }
    bool isSaving() const { return m_saving; }

    /// Sends the order; on success writes it locally, tells the lists and
    /// emits `saved`. Otherwise nothing is written and the order stays.
    /// Ignored while a save runs.
    QCoro::Task<void> saveOrders();

Q_SIGNALS:
    void changed();
    void saved();

private:
    int m_type;
    int m_subType;
    int m_status;
    std::optional<QList<Asset>> m_assets;
    bool m_changed = false;
    bool m_saving = false;
};

} // namespace zv
