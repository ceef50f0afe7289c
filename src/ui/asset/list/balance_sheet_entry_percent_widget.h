#pragma once

#include "model/debt_ratio.h"

#include <QWidget>

namespace zv {

/// The debt-ratio bar of the balance-sheet entry: 8 high across its width,
/// the divider colour behind, and from the start a part as wide as the ratio
/// (at most the whole width) in the colour of the ratio's level, looked up
/// before the ratio is capped.
class BalanceSheetEntryPercentWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetEntryPercentWidget)

public:
    static constexpr int kHeight = 8;

    explicit BalanceSheetEntryPercentWidget(double ratio, QWidget* parent = nullptr);

    double ratio() const { return m_ratio; }
    /// The share of the width filled: the ratio within 0..1.
    double fillFraction() const;
    DebtRatio::Level level() const { return DebtRatio::levelOf(m_ratio); }
    /// The level's own colour.
    static QColor levelColor(DebtRatio::Level level);

    QSize sizeHint() const override { return {120, kHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_ratio;
};

} // namespace zv
