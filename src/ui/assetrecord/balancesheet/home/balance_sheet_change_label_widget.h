#pragma once

#include <QColor>
#include <QWidget>

namespace zv {

/// The change badge of a month card: the absolute change ratio times 100
/// with one decimal and "%", then an arrow up or down, in the increase or
/// decrease colour on a box of that colour at 10 %.
class BalanceSheetChangeLabelWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceSheetChangeLabelWidget)

public:
    BalanceSheetChangeLabelWidget(double ratio, bool up, QWidget* parent = nullptr);

    /// "12.5%" for 0.125 and for -0.125.
    static QString ratioText(double ratio);
    /// The increase colour (of income) when up, else the decrease colour (of spending).
    static QColor changeColor(bool up);

    QString text() const { return m_text; }
    bool isUp() const { return m_up; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    bool m_up = true;
    QColor m_color;
};

} // namespace zv
