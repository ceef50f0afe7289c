#pragma once

#include "ui/kit/zv_simple_dialog_option.h"

namespace zv {

/// The last row of a simple choice dialog: "Cancel" in the small body
/// colour, without a divider; pressing closes the dialog around it.
class ZVSimpleDialogOptionCancel final : public ZVSimpleDialogOption
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVSimpleDialogOptionCancel)

public:
    explicit ZVSimpleDialogOptionCancel(QWidget* parent = nullptr);
};

} // namespace zv
