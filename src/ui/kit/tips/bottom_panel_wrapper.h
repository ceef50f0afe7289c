#pragma once

#include <QWidget>

namespace zv {

/// Pins an action panel to the bottom of a page: the panel in a box of the
/// theme's card colour with top corners of 8 and a soft shadow (the hint
/// colour at 50%, blur 10), at the bottom centre of the space it is given.
class BottomPanelWrapper final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BottomPanelWrapper)

public:
    static constexpr int kCorner = 8;
    static constexpr int kShadowBlur = 10;

    explicit BottomPanelWrapper(QWidget* child, QWidget* parent = nullptr);

    QWidget* panel() const { return m_panel; }
    QWidget* child() const { return m_child; }

private:
    QWidget* m_panel = nullptr;
    QWidget* m_child = nullptr;
};

} // namespace zv
