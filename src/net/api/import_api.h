#pragma once

#include "net/abs_request.h"
#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Server calls of the "import" controller: importing bill files of other
/// platforms, which the server parses. Stateless. The two calls that wait
/// for the server's parsing get a longer time-out than the default.
class ImportAPI final
{
public:
    /// Time-out of `submit` and `confirmResult`.
    static constexpr int kParseTimeOutSec = 60;

    /// `import/platforms`: `QList<ImportPlatform>`.
    QCoro::Task<APIResult> platforms(const QString& userId) const;
    /// `import/submitfile`: "assetid" only when above 0; "bookid" -1 when no
    /// book is chosen. `onError` is the request's error callback. The parsed
    /// `ImportPack`; a success reply without "pack" is a failure (code -1).
    QCoro::Task<APIResult> submit(const QString& userId, qint64 bookId, const QString& fileKey,
                                  const QString& fileName, qint64 platformId, qint64 assetId,
                                  AbsRequest::ErrorCallback onError = {}) const;
    /// `import/confirmresult`: "v" "true" to confirm, "false" to cancel. An
    /// `ImportResult`; a success reply without data is a failure (code -1).
    QCoro::Task<APIResult> confirmResult(const QString& userId, qint64 packId, bool confirm) const;
    /// `import/packs`: the past imports, `QList<ImportPack>`.
    QCoro::Task<APIResult> packs(const QString& userId) const;
    /// `import/deletepack`: no data.
    QCoro::Task<APIResult> deletePack(const QString& userId, qint64 packId) const;
};

} // namespace zv
