#pragma once

#include "model/asset.h"

#include <QList>

namespace zv {

/// What the debt and loan home hears from its presenter.
class DebtLoanHomeView
{
public:
    virtual ~DebtLoanHomeView() = default;
    /// The debts or loans to show, in the order to show them.
    virtual void updateList(const QList<Asset>& list) = 0;
};

} // namespace zv
