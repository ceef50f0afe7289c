#pragma once

#include "model/asset_snapshot.h"

#include <QString>
#include <memory>

namespace zv {

/// One row of a balance sheet: a group header (assets or liabilities), a
/// sub-group header of the asset group (cash, receivables) or an item row
/// with its snapshot.
class BalanceSheetItemWrapper final
{
public:
    static constexpr int kTypeItem = 0;
    static constexpr int kTypeAssetGroup = 1;
    static constexpr int kTypeLiabilityGroup = 2;
    static constexpr int kSubTypeNone = 10;

    int type = kTypeItem;
    int subType = kSubTypeNone;
    std::shared_ptr<AssetSnapshot> snap; // item rows only
    bool isLast = false;                 // last item row of its group

    BalanceSheetItemWrapper(int type, int subType, std::shared_ptr<AssetSnapshot> snap = nullptr,
                            bool isLast = false)
        : type(type), subType(subType), snap(std::move(snap)), isLast(isLast)
    {
    }

    bool isGroupHeader() const { return type > 0 && subType == kSubTypeNone; }
    bool isSubGroupHeader() const { return type > 0 && subType > kSubTypeNone; }

    /// The name of a sub-group of the asset group (11 cash, 12 receivables);
    /// empty for any other sub type.
    static QString getSubTypeName(int subType);

    /// "type=<type>;subType=<sub type>;snap=<snapshot or null>".
    QString toString() const;

    /// Headers are equal by their kind; an item row only to itself.
    bool operator==(const BalanceSheetItemWrapper& other) const;
};

size_t qHash(const BalanceSheetItemWrapper& row, size_t seed = 0);

} // namespace zv
