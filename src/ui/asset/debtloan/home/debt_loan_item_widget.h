#pragma once

#include "model/asset.h"

#include <QWidget>

class QLabel;

namespace zv {

class TapSurface;

/// One debt or loan in the debt and loan home: its name and start date (and
/// the "Not Included" label when it is not counted) on the left, the amount
/// still open without sign on the right. A tap opens its detail page
/// ("DebtAssetDetailPage" with the argument "asset").
class DebtLoanItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtLoanItemWidget)

public:
    DebtLoanItemWidget(const Asset& asset, bool inSortList = false, QWidget* parent = nullptr);

    const Asset& asset() const { return m_asset; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* dateLabel() const { return m_date; }
    QLabel* moneyLabel() const { return m_money; }
    /// Null when the asset is counted.
    QWidget* notInCountLabel() const { return m_notInCount; }
    TapSurface* card() const { return m_card; }

    /// The start date followed by a space; empty without loan data.
    static QString dateText(const Asset& asset);
    /// What a tap does.
    void open();

private:
    Asset m_asset;
    TapSurface* m_card = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_money = nullptr;
    QWidget* m_notInCount = nullptr;
};

} // namespace zv
