#pragma once

#include <QWidget>

namespace zv {

class AmountLabel;

/// The reimbursement row of the phone month list: the month's reimbursable
/// total and the part not yet reimbursed; a tap opens the reimbursement page.
class BaoXiaoEntryWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaoXiaoEntryWidget)

public:
    static constexpr int kTopMargin = 12;

    BaoXiaoEntryWidget(double totalBaoXiao, double notBaoXiao, QWidget* parent = nullptr);

    /// The text at the end of the row: the state, a blank and the total.
    static QString summaryText(double totalBaoXiao, double notBaoXiao);
    AmountLabel* summaryLabel() const { return m_summary; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    AmountLabel* m_summary = nullptr;
};

} // namespace zv
