#pragma once

#include "model/bill.h"
#include "model/sync_data_all.h"
#include "net/api_result.h"
#include "net/parser/abs_list_parser.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <optional>

namespace zv {

/// A pushed bill the server did not keep, and why (its own words).
struct RefusedBill
{
    qint64 id = -1;
    QString reason;
};

/// What `SyncResultParser` hands over: the push answer, or why it could not be read.
struct SyncDataAllRead
{
    std::optional<SyncDataAll> all;
    QString error;
    /// The bills the server refused ("refused" beside the id lists).
    QList<RefusedBill> refused;
};

/// Reads the push answer: data["sync_result"] when present, else the data;
/// within it the "bill" member when present (`SyncDataAll::fromJson`). The
/// "refused" entries of the bill part ({"id", "reason"}) are read leniently:
/// one without an integer id is passed over.
class SyncResultParser final : public AbsParser
{
public:
    QVariant parseFromJson(const QJsonValue& payload) const override;
};

/// The bills under "list" (`QList<Bill>`).
class BillListParser final : public AbsListParser<Bill>
{
public:
    std::optional<Bill> parseItem(const QJsonValue& element) const override;
};

/// The API group of the controller "bill".
class BillAPI final
{
public:
    /// One push batch ("bill/syncall"): "v" is {"bills": {"changelist":
    /// "<JSON array text>", "dellist": [ids]}}, each member only when its
    /// list is not empty. On code 200 the data is a `SyncDataAllRead`.
    QCoro::Task<APIResult> syncAll(QString userId, QList<Bill> changed, QList<Bill> deleted) const;
    /// A refund of bill `billId` ("bill/refund2"); on code 200 the data is
    /// the `QList<Bill>` the server saved for it.
    QCoro::Task<APIResult> refund(QString userId, qint64 billId, QJsonObject refund) const;

    /// The "v" text of one batch.
    static QString buildSyncValue(const QList<Bill>& changed, const QList<Bill>& deleted);
};

} // namespace zv

Q_DECLARE_METATYPE(zv::SyncDataAllRead)
