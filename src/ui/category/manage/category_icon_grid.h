#pragma once

#include <QList>
#include <QWidget>

namespace zv {

/// A grid of equal cells placed by the grid itself: `columns` to a row,
/// each cell as wide as its share of the width and `ratio` times narrower
/// than high (width / height = ratio). Its height follows its width.
class CategoryIconGrid final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CategoryIconGrid)

public:
    explicit CategoryIconGrid(QWidget* parent = nullptr);

    /// Takes the cells (deleting the old ones later, since one of them may
    /// be the cell whose tap asked for the change).
    void setCells(const QList<QWidget*>& cells);
    void setShape(int columns, double ratio);
    const QList<QWidget*>& cells() const { return m_cells; }
    int columns() const { return m_columns; }
    double ratio() const { return m_ratio; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    QList<QWidget*> m_cells;
    int m_columns = 4;
    double m_ratio = 1.0;
};

} // namespace zv
