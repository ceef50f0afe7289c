#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>
#include <optional>

namespace zv {

/// A choice chip of the filter panels: rounded (radius 8) on the canvas
/// colour; when selected, filled with the secondary colour at 20 % and its
/// label bold in the secondary colour, otherwise of normal weight in the
/// unselected text colour. A tap runs `onTap`; the owner sets the selection.
class FilterDatePeriodButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FilterDatePeriodButton)

public:
    static constexpr double kRadius = 8;

    FilterDatePeriodButton(std::function<void()> onTap, const QString& label, bool selected,
                           std::optional<QColor> unselectedTextColor = std::nullopt,
                           QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    /// Draws a 1-pixel outline: the selected fill's colour when selected,
    /// the divider colour otherwise. Off by default.
    void setOutlined(bool outlined);
    bool isOutlined() const { return m_outlined; }
    QColor outlineColor() const;
    QColor fillColor() const;
    QColor labelColor() const;
    QFont labelFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_selected;
    bool m_outlined = false;
    std::optional<QColor> m_unselectedColor;
};

} // namespace zv
