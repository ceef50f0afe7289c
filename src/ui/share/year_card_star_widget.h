#pragma once

#include <QColor>
#include <QWidget>

namespace zv {

/// Two sparkles of the card's colour beside the year title: a small one
/// (12 px) above the left of a large one (32 px).
class YearCardStarWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(YearCardStarWidget)

public:
    static constexpr int kSmall = 12;
    static constexpr int kLarge = 32;

    explicit YearCardStarWidget(const QColor& color, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};

} // namespace zv
