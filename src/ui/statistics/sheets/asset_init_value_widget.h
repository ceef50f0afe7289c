#pragma once

#include "model/asset.h"

#include <QWidget>

class QLabel;

namespace zv {

/// The row of an account's initial amount: the type dot of an initial
/// amount, "Initial Amount" over the account's creation date, and the
/// amount with the account's currency sign at the right end.
class AssetInitValueWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetInitValueWidget)

public:
    explicit AssetInitValueWidget(const Asset& asset, QWidget* parent = nullptr);

    /// The account's initial amount, 0 when it has none.
    static double initValueOf(const Asset& asset);
    QLabel* amountLabel() const { return m_amount; }

private:
    QLabel* m_amount = nullptr;
};

} // namespace zv
