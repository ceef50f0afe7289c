#pragma once

#include <QWidget>

namespace zv {

class DialogOverlay;

/// The "Real-time" badge of the current month's card: bold small text and
/// a small help mark in the secondary colour on a box of that colour at
/// 20 %, rounded at its top-right and bottom-left corners. A tap explains
/// where the month's figures come from.
class BalanceSheetRealTimeLabel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetRealTimeLabel)

public:
    explicit BalanceSheetRealTimeLabel(QWidget* parent = nullptr);

    /// The explanation: a tips dialog with one Close button.
    DialogOverlay* showTips();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace zv
