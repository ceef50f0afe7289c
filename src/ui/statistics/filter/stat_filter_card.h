#pragma once

#include <QWidget>

namespace zv {

/// The card background of a filter panel section: the card colour with
/// rounded top and/or bottom corners (radius 8), so a header and the grid
/// below it read as one card.
class StatFilterCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatFilterCard)

public:
    static constexpr double kRadius = 8;

    explicit StatFilterCard(bool roundTop = true, bool roundBottom = true, QWidget* parent = nullptr);

    void setCorners(bool roundTop, bool roundBottom);
    bool roundTop() const { return m_top; }
    bool roundBottom() const { return m_bottom; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_top;
    bool m_bottom;
};

} // namespace zv
