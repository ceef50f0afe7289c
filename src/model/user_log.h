#pragma once

#include "model/ibean.h"
#include "model/read_result.h"

#include <QString>
#include <optional>

namespace zv {

class Book;
class DateFilter;

/// One entry of the local user log: an audit trail of operations that
/// change or remove data, kept in the user-log table and listed by the user
/// log page. Entries are only ever added, never replaced, so every entry
/// made in this run has an id of its own (`newLog`).
class UserLog final : public IBean
{
public:
    qint64 logid = 0;
    std::optional<QString> userid; // the empty text while nobody is signed in
    qint64 time = 0;               // epoch milliseconds
    std::optional<QString> tag;    // kind of operation
    QString message;

    /// "logid" and "time" must be integers and "message" a text; "userid"
    /// and "tag" texts or null.
    static ReadResult<UserLog> fromJson(const QJsonObject& json);
    /// "logid", "userid", "time", "tag", "message"; also the row form.
    QJsonObject toJson() const override;

    /// A new entry of the signed-in user made now. Its id is the time in
    /// epoch milliseconds followed by six digits, like the ids of records
    /// made on the device; within a run every id is above the one before, so
    /// entries made in the same millisecond never share an id.
    static UserLog newLog(const std::optional<QString>& tag, const QString& message);

    /// "AssetDelete": "name=<name>;id=ass<id>;money=<balance>".
    static UserLog newDeleteAssetLog(const std::optional<QString>& name, qint64 assetId, double money);
    /// "AssetDiff": "name=<name>;id=ass<id>;oldValue=<old>;newValue=<new>;generateDiffBill=<true|false>".
    static UserLog newAssetDiffLog(const std::optional<QString>& name, qint64 assetId, double oldValue,
                                   double newValue, bool generateDiffBill);
    /// "ClearBudget": "book=<book name>,date=<the filter's value>".
    static UserLog newClearBudgetLog(const Book* book, const DateFilter* filter);
    /// "ClearBook": "book=<name>;id=bkk<id>;start=<local date time>;end=<local date time>",
    /// the times given in epoch seconds.
    static UserLog newClearBookLog(const Book* book, qint64 startInSec, qint64 endInSec);
    /// "SwitchLocation": "old=<mark in force>;new=<new mark, Empty when null>".
    /// Reads the mark in force, so it must be made before the new mark is saved.
    static UserLog newSwitchLocation(const std::optional<QString>& newMark);
    /// The same with the mark that was in force given by the caller, for
    /// callers that learn of the switch after the new mark is saved.
    static UserLog newSwitchLocation(const QString& oldMark, const std::optional<QString>& newMark);
    /// "ChangeAvatar": "old=<old>\r\n<new>".
    static UserLog newAvatarLog(const std::optional<QString>& oldAvatar,
                                const std::optional<QString>& newAvatar);
};

} // namespace zv
