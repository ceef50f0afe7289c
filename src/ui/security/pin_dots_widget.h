#pragma once

#include <QWidget>

namespace zv {

/// The code display of the lock page: one 20 px circle per position, a
/// filled check-mark circle in the secondary colour for each typed digit and
/// a plain circle in the hint colour at 30% for the rest.
class PinDotsWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinDotsWidget)

public:
    static constexpr int kDot = 20;
    static constexpr int kGap = 16;

    explicit PinDotsWidget(int length, QWidget* parent = nullptr);

    int filled() const { return m_filled; }
    void setFilled(int filled);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_length;
    int m_filled = 0;
};

} // namespace zv
