#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace zv {

/// The foot of the share card: the application's name and slogan on the
/// theme's footer fill. Its bottom corners follow the card's rounding.
class YearCardFooter final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearCardFooter)

public:
    YearCardFooter(const QColor& fill, int sideMargin, QWidget* parent = nullptr);

    void setBottomRadius(double radius);
    QLabel* nameLabel() const { return m_name; }
    QLabel* sloganLabel() const { return m_slogan; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    double m_radius = 0;
    QLabel* m_name = nullptr;
    QLabel* m_slogan = nullptr;
};

} // namespace zv
