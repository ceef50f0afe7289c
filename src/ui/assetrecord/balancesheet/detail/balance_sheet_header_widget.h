#pragma once

#include <QWidget>

class QLabel;

namespace zv {

class DebtRatioLabel;
class TapSurface;

/// The debt-ratio card at the top of a month's balance sheet: the title and
/// formula on the left, the ratio as a percentage with its level label on
/// the right. A tap explains the five levels.
class BalanceSheetHeaderWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetHeaderWidget)

public:
    explicit BalanceSheetHeaderWidget(double ratio, QWidget* parent = nullptr);

    /// "12.34%" for 0.1234; thousands follow the user's switch.
    static QString ratioText(double ratio);

    TapSurface* card() const { return m_card; }
    QLabel* ratioLabel() const { return m_ratio; }
    DebtRatioLabel* levelLabel() const { return m_level; }

private:
    TapSurface* m_card = nullptr;
    QLabel* m_ratio = nullptr;
    DebtRatioLabel* m_level = nullptr;
};

} // namespace zv
