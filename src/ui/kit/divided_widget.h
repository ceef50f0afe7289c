#pragma once

#include <QWidget>

namespace zv {

/// Holds one child and paints a divider line over its bottom or top edge,
/// in front of the child, in the theme's divider colour.
class DividedWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DividedWidget)

public:
    enum class Edge
    {
        Bottom,
        Top,
    };

    DividedWidget(QWidget* child, Edge edge, double width, QWidget* parent = nullptr);

    QWidget* child() const { return m_child; }
    Edge edge() const { return m_edge; }
    double lineWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_child;
    Edge m_edge;
    double m_width;
    QWidget* m_line = nullptr;
};

} // namespace zv
