#pragma once

#include <QWidget>
#include <functional>

namespace zv {

/// The cell of an image panel that starts adding images: a square in the
/// card colour with a faint border, an image icon over the text "Gallery".
class AddImageCell final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddImageCell)

public:
    AddImageCell(int size, int corner, std::function<void()> onTap, QWidget* parent = nullptr);

    /// What a click does.
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_corner;
    bool m_pressed = false;
    std::function<void()> m_onTap;
};

} // namespace zv
