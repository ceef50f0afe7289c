#pragma once

#include <QColor>
#include <QWidget>

namespace zv {

/// A small chevron pointing down or up, drawn in one colour; it lets taps
/// through to the control it sits on.
class StatChevron final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatChevron)

public:
    StatChevron(bool down, const QColor& color, int size, QWidget* parent = nullptr);

    bool pointsDown() const { return m_down; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_down;
    QColor m_color;
};

} // namespace zv
