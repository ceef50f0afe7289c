#pragma once

#include "ui/asset/abs_asset_widget.h"

class QLabel;

namespace zv {

/// The row of a cash, recharge, investment or any other asset but a credit
/// card: the name over its labels ("Not Included", "Hidden"), and the
/// balance with its currency sign at the end.
class AssetCommonWidget final : public AbsAssetWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetCommonWidget)

public:
    AssetCommonWidget(const Asset& asset, Options options, QWidget* parent = nullptr);

    QLabel* nameLabel() const { return m_name; }
    QLabel* moneyLabel() const { return m_money; }
    /// The labels under the name, in order.
    QList<QWidget*> labels() const { return m_labels; }

private:
    QLabel* m_name = nullptr;
    QLabel* m_money = nullptr;
    QList<QWidget*> m_labels;
};

} // namespace zv
