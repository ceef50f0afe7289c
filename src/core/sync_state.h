#pragma once

#include <QMetaType>
#include <QtGlobal>

namespace zv {

/// Whether a full synchronisation or a push runs, and how many records the
/// running pull has taken so far (0 outside a pull).
struct SyncState
{
    bool syncing = false;
    qint64 count = 0;

    bool operator==(const SyncState&) const = default;
};

} // namespace zv

Q_DECLARE_METATYPE(zv::SyncState)
