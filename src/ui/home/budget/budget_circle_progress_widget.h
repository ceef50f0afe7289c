#pragma once

#include <QString>
#include <QWidget>

namespace zv {

class AmountLabel;
class PlainLabel;

/// A budget ring: the share of the limit that is left, in the income
/// colour, or a full ring in the spending colour past the limit, over a
/// track in the hint colour 0.55 times as wide; in its centre, in the hint
/// style at 10 points, the left (or overflow) text over the remaining
/// amount. The label wraps between words and comes down to 7 points until
/// its longest word fits, keeping the line of a 10-point label, so the
/// amount stands where it does in every language; a line that does not fit
/// the ring legibly stands under it instead (the widget is then taller, and
/// as wide as that line).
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

    /// New figures for the ring shown: its share, label and amount follow.
    void setFigures(double used, double limit);

    /// Without an amount the label alone stands in the centre (a budget not set).
    void setAmountShown(bool shown);
    bool isAmountShown() const { return m_amountShown; }

    PlainLabel* labelWidget() const { return m_label; }
    AmountLabel* amountWidget() const { return m_amount; }
    int diameter() const { return m_diameter; }
    /// Where the ring is drawn: the top of the widget, centred across it.
    QRectF ringRect() const;
    bool isLabelInside() const { return m_labelInside; }
    bool isAmountInside() const { return m_amountInside; }

    static constexpr int kTextPointSize = 10;
    static constexpr int kLeastPointSize = 7;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void placeTexts();

    double m_used;
    double m_limit;
    int m_diameter;
    int m_stroke;
    QString m_leftText;
    QString m_overflowText;
    bool m_amountShown = true;
    bool m_labelInside = true;
    bool m_amountInside = true;
    PlainLabel* m_label = nullptr;
    AmountLabel* m_amount = nullptr;
};

} // namespace zv
