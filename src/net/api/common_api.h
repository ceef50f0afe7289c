#pragma once

#include "net/api_result.h"

#include <QCoroTask>
#include <QString>

namespace zv {

/// Server calls of the "common" controller: upload tokens for the object
/// store. Stateless.
class CommonAPI final
{
public:
    static constexpr int kUploadBillImage = 1;
    static constexpr int kUploadCoverOrAvatar = 2;
    static constexpr int kUploadImportFile = 3;

    /// `common/uploadtoken`: "uid", "dt" the kind of upload, "location" the
    /// device's region mark (empty for the mainland). Data: the token text.
    QCoro::Task<APIResult> getUploadToken(const QString& userId, int kind) const;
};

} // namespace zv
