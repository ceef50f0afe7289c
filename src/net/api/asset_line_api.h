#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace zv {

class AssetSnapshot;

/// Server calls of the "assetline" controller: the stored month-end asset
/// values of the net-worth records. Stateless, like `AssetAPI`.
class AssetLineAPI final
{
public:
    /// `assetline/init`: starts the user's net-worth records. Data: qint64
    /// "v" (0 when absent).
    QCoro::Task<APIResult> init(const QString& userId) const;
    /// `assetline/list`: all stored values. Data: QList<AssetSnapshot>.
    QCoro::Task<APIResult> list(const QString& userId) const;
    /// `assetline/submit`: adjusted values. Data: QList<AssetSnapshot> as stored.
    QCoro::Task<APIResult> submit(const QString& userId, const QList<AssetSnapshot>& snapshots) const;
    /// `assetline/reset`: drops the stored values of these data ids. No data.
    QCoro::Task<APIResult> reset(const QString& userId, const QStringList& dataIds) const;
};

} // namespace zv
