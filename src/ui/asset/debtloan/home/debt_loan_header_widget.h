#pragma once

#include <QWidget>

class QLabel;

namespace zv {

class AssetStat;
class DebtLoanProgressRing;

/// The summary card above the open debts or loans: what is still to pay
/// (sub-type 51) or to receive (anything else), the number of listed
/// accounts with the total lent or borrowed, and a ring of the share
/// already settled. Amounts are the base-currency totals of the `AssetStat`.
class DebtLoanHeaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtLoanHeaderWidget)

public:
    DebtLoanHeaderWidget(int stype, const AssetStat& stat, QWidget* parent = nullptr);

    /// The amount left, without sign.
    static double leftValue(int stype, const AssetStat& stat);
    /// The total, without sign.
    static double totalValue(int stype, const AssetStat& stat);
    /// (total - left) / total within 0 to 1; 0 for no total.
    static double progress(double total, double left);

    QLabel* captionLabel() const { return m_caption; }
    QLabel* leftLabel() const { return m_left; }
    QLabel* summaryLabel() const { return m_summary; }
    DebtLoanProgressRing* ring() const { return m_ring; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_caption = nullptr;
    QLabel* m_left = nullptr;
    QLabel* m_summary = nullptr;
    DebtLoanProgressRing* m_ring = nullptr;
};

} // namespace zv
