#pragma once

#include "model/bill.h"
#include "model/billlist/abs_bill_group.h"

#include <memory>

namespace zv {

/// One display row of a grouped bill list: a group header or a bill (a pack
/// row is a bill of type 22). Exactly one of the two is set.
class BillListRow final
{
public:
    std::shared_ptr<AbsBillGroup> group;
    std::shared_ptr<Bill> bill;

    bool isGroup() const { return group != nullptr; }
};

} // namespace zv
