#pragma once

#include <QWidget>

namespace zv {

class MobileLeftSide;

/// The drawer over a phone frame: a dimmed barrier over the whole frame with
/// the drawer's column at its left edge (304 wide at most, never more than
/// the frame less 56). A tap on the barrier or Escape closes it; pages the
/// drawer opens cover it and leave it open.
class DrawerOverlay final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DrawerOverlay)

public:
    static constexpr int kMaxWidth = 304;

    /// Covers `frame`, hidden until opened.
    explicit DrawerOverlay(QWidget* frame);

    void open();
    void close();
    bool isOpen() const { return !isHidden(); }
    MobileLeftSide* drawer() const { return m_drawer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    MobileLeftSide* m_drawer = nullptr;
};

} // namespace zv
