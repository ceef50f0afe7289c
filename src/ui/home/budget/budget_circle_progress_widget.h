#pragma once

#include <QString>
#include <QWidget>

namespace zv {

/// A budget ring: the share of the limit that is left, in the income
/// colour, or a full ring in the spending colour past the limit; in its
/// centre the left (or overflow) text over the remaining amount.
class BudgetCircleProgressWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BudgetCircleProgressWidget)

public:
    BudgetCircleProgressWidget(double used, double limit, int size, int strokeWidth, QString leftText,
                               QString overflowText, QWidget* parent = nullptr);

    /// The label in the centre: the overflow text when full, else the left text.
    QString label() const;
    QString amountText() const;
    bool isFull() const;
    /// The filled share of the ring, 0..1.
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_used;
    double m_limit;
    int m_stroke;
    QString m_leftText;
    QString m_overflowText;
};

} // namespace zv
