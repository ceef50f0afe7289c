#pragma once

#include "model/asset.h"

#include <QString>
#include <optional>

namespace zv {

/// What the header card of an account's detail page shows, worked out from
/// the account alone: the caption and balance (net of the outstanding
/// installments), the installment tile and, for a credit card, the limit,
/// statement and repayment columns.
struct AssetDetailHeader
{
    enum class CaptionKind
    {
        Plain,   // small body colour
        Surplus, // secondary colour at 12
    };

    /// One column of a card: its caption over its value; `isSet` false for
    /// "Not set", drawn in the small style.
    struct Column
    {
        QString caption;
        QString value;
        bool isSet = false;

        bool operator==(const Column&) const = default;
    };

    QString caption;
    CaptionKind captionKind = CaptionKind::Plain;
    QString money;
    /// "( ¥150.00 installment)"; none when nothing is owed on plans.
    std::optional<QString> installment;
    bool isCredit = false;
    /// Whether the limit column opens the list of cards sharing it.
    bool sharedLimit = false;
    Column limit;
    Column statement;
    Column repayment;

    bool operator==(const AssetDetailHeader&) const = default;

    static AssetDetailHeader of(const Asset& asset);
    /// The repayment day as the card's column writes it: "05" for a fixed
    /// day, "+20" for days after the statement day, "Not set" without one.
    static QString getPayDate(const Asset& asset);
};

} // namespace zv
