#pragma once

#include <QAbstractButton>

namespace zv {

/// The sort switch of a list: bars of falling length with an arrow pointing
/// down (newest first) or up. Drawn in the text colour at the given size.
class SortIconButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SortIconButton)

public:
    enum class Direction
    {
        Down,
        Up,
    };

    explicit SortIconButton(Direction direction, int size = 20, QWidget* parent = nullptr);

    Direction direction() const { return m_direction; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction m_direction;
    int m_size;
};

} // namespace zv
