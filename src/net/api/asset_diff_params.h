#pragma once

#include <QJsonObject>
#include <QString>

namespace zv {

/// How the server books the change of an edited asset's balance: the
/// category and flag bits of the balance-correction bill and its remark.
/// Sent as "diffparams" of `asset/submit`.
struct AssetDiffParams
{
    qint64 cateid = -1; // -1: no category
    int billflag = 0;
    QString remark;

    /// {"cateid", "billflag"} and "remark" only when it is not empty.
    QJsonObject toJson() const;
};

} // namespace zv
