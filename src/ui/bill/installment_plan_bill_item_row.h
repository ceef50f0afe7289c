#pragma once

#include "model/bill.h"

#include <QWidget>

class QLabel;

namespace zv {

/// The numbered row of one bill of an installment plan: a circle with the
/// number (secondary colour while highlighted, else the hint colour), the
/// title over the date and remark, and the money over the account names.
class InstallmentPlanBillItemRow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InstallmentPlanBillItemRow)

public:
    InstallmentPlanBillItemRow(const Bill& bill, int index, bool highlighted, QWidget* parent = nullptr);

    QString numberText() const;
    /// In the theme in use now.
    QColor circleColor() const;
    QLabel* titleLabel() const { return m_title; }
    QLabel* dateLabel() const { return m_date; }
    /// The remark after the date (empty without one).
    QLabel* detailLabel() const { return m_detail; }
    QLabel* moneyLabel() const { return m_money; }
    QLabel* descLabel() const { return m_desc; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index;
    bool m_highlighted;
    QLabel* m_title;
    QLabel* m_date;
    QLabel* m_detail;
    QLabel* m_money;
    QLabel* m_desc = nullptr;
};

/// The numbered row of one bill of an installment plan.
InstallmentPlanBillItemRow* buildInstallmentPlanBillItemRow(const Bill& bill, int index, bool highlighted,
                                                            QWidget* parent = nullptr);

} // namespace zv
