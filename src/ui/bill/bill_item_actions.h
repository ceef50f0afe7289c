#pragma once

#include "model/bill.h"

#include <functional>

class QWidget;

namespace zv {

/// What a tap on a bill row does. A pack row of several records opens the
/// reimbursement pack page; any other bill opens its preview, which the
/// preview sheet installs in `openPreview` (nothing happens until then).
class BillItemActions final
{
public:
    BillItemActions() = delete;

    using Opener = std::function<void(QWidget* context, const Bill& bill)>;
    static Opener openPreview;
    /// Replaced by tests; by default pushes the pack page over `context`.
    static Opener openPack;

    /// Acts on a tap on the row of `bill` (the drawn bill).
    static void onTap(QWidget* context, const Bill& bill);
    static void resetOpeners();
};

} // namespace zv
