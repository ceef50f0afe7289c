#pragma once

#include <QWidget>
#include <optional>

namespace zv {

/// The chevron at the end of tappable rows: pointing right, or down when
/// `right` is false, in a square of `size`, in `color` (by default the
/// theme's hint colour).
class ArrowIndicatorRightWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ArrowIndicatorRightWidget)

public:
    /// The text size of the iOS-style theme, the chevron's default size.
    static constexpr int kDefaultSize = 17;

    explicit ArrowIndicatorRightWidget(int size = kDefaultSize, std::optional<QColor> color = std::nullopt,
                                       bool right = true, QWidget* parent = nullptr);

    bool pointsRight() const { return m_right; }
    /// The colour drawn now.
    QColor color() const;

    QSize sizeHint() const override { return {m_size, m_size}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_size;
    std::optional<QColor> m_color;
    bool m_right;
};

/// A right-pointing chevron of size 20, in `color` when given.
ArrowIndicatorRightWidget* buildArrowIndicator(std::optional<QColor> color = std::nullopt,
                                               QWidget* parent = nullptr);

} // namespace zv
