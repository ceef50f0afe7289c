#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace zv {

class RepeatChoiceChip;

/// A grid of chips in fixed columns that does not scroll: every cell as
/// wide as the columns allow, as high as its width over the cell ratio,
/// `gap` apart both ways. The ratio is asked again when the window's size
/// changes (the month grid's cells are wider in landscape). Its height
/// follows the width it is given.
class RepeatChipGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RepeatChipGrid)

public:
    /// Width over height of a cell, given the window's size.
    using RatioFunction = std::function<double(const QSizeF& window)>;

    RepeatChipGrid(int columns, int gap, RatioFunction ratio, QWidget* parent = nullptr);

    /// Places the chip in the next cell; the grid takes it.
    void addChip(RepeatChoiceChip* chip);
    QList<RepeatChoiceChip*> chips() const { return m_chips; }
    int columns() const { return m_columns; }
    int rowCount() const;
    double cellRatio() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    double cellWidth(int width) const;
    void placeChips();

    int m_columns;
    int m_gap;
    RatioFunction m_ratio;
    QList<RepeatChoiceChip*> m_chips;
};

} // namespace zv
