#pragma once

#include <QColor>
#include <QWidget>

namespace zv {

/// The ring of the debt and loan summary: a track at 15% of the colour and
/// the progress (0 to 1) clockwise from the top, with its percentage in the
/// middle. The line is 6 wide on a phone-sized window, else 8; the track is
/// 0.55 of it.
class DebtLoanProgressRing final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtLoanProgressRing)

public:
    static constexpr int kRadius = 36;

    DebtLoanProgressRing(double progress, QColor color, QWidget* parent = nullptr);

    double progress() const { return m_progress; }
    QColor color() const { return m_color; }
    /// "25.00%".
    QString text() const;
    /// The progress line's width at the window's current size.
    double lineWidth() const;
    double trackWidth() const { return lineWidth() * 0.55; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_progress;
    QColor m_color;
};

} // namespace zv
