#pragma once

#include "model/asset.h"
#include "model/book.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

/// What the debt forms hand their presenters for one save.
struct DebtBillEntry
{
    /// None keeps the book of an edited bill.
    std::optional<Book> book;
    /// The debt or loan asset; none when an edited bill's asset is gone.
    std::optional<Asset> debt;
    /// The account the money went through; none for no account.
    std::optional<Asset> account;
    double money = 0;
    /// Interest (repayments only).
    double interest = 0;
    /// Trimmed; empty for none.
    QString remark;
    /// Epoch seconds.
    qint64 time = 0;
    std::optional<QStringList> images;
};

/// Whether two choices of account are the same: both none, or the same id.
inline bool isSameDebtAccount(const std::optional<Asset>& a, const std::optional<Asset>& b)
{
    return a.has_value() == b.has_value() && (!a || a->assetId == b->assetId);
}

} // namespace zv
