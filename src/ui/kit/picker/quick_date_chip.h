#pragma once

#include <QAbstractButton>

namespace zv {

/// A pill-shaped chip of the date picker's quick row. Selected, it shows a
/// tint of the secondary colour with a bold label in that colour; otherwise
/// the canvas colour with a plain label. Colours are read from the theme at
/// each paint.
class QuickDateChip final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickDateChip)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)

public:
    static constexpr int kTextSize = 14;

    explicit QuickDateChip(QWidget* parent = nullptr);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QSize sizeWithPadding(int paddingH) const;

    bool m_selected = false;
};

} // namespace zv
