#pragma once

#include <QAbstractButton>
#include <functional>

namespace zv {

/// A rounded chevron pointing left or right beside a period title. With a
/// tap action it sits on the surface colour with corners of 8 and shades
/// when pressed; without one it is the plain icon and ignores taps. A
/// disabled button draws its chevron faint and does nothing.
class MonthSwitchArrowButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MonthSwitchArrowButton)

public:
    static constexpr int kSize = 36;

    MonthSwitchArrowButton(bool isLeft, std::function<void()> onTap = {}, QWidget* parent = nullptr);

    bool isLeft() const { return m_left; }
    bool hasTap() const { return bool(m_onTap); }
    QColor arrowColor() const;

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_left;
    std::function<void()> m_onTap;
};

} // namespace zv
