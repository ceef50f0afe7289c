#pragma once

#include <QWidget>

namespace zv {

/// The entry display of the code setter: four 24 px boxes, a filled marker
/// for each typed digit (the digit itself is never shown) and a small grey
/// 16 px dot for each open position.
class PinEntryBoxes final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PinEntryBoxes)

public:
    static constexpr int kBox = 24;
    static constexpr int kDot = 16;
    static constexpr int kGap = 20;

    explicit PinEntryBoxes(int length, QWidget* parent = nullptr);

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
