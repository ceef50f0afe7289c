#pragma once

#include "model/installment.h"

#include <QList>
#include <optional>

namespace zv {

/// What the installment list presenter reports to its view.
class InstallmentListView
{
public:
    virtual ~InstallmentListView() = default;
    /// A list to show, or none when a load failed (the shown list stays).
    virtual void onGetList(const std::optional<QList<Installment>>& plans) = 0;
};

} // namespace zv
