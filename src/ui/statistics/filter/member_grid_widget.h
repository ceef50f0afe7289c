#pragma once

#include <QList>
#include <QWidget>

namespace zv {

/// Cells in a fixed number of columns, `spacing` apart, each `ratio` as
/// wide as high; its height follows from its width, so it never scrolls by
/// itself. The cells are its children, in the order given.
class MemberGridWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberGridWidget)

public:
    MemberGridWidget(int columns, double ratio, int spacing, QWidget* parent = nullptr);

    /// Replaces the cells; the grid takes them.
    void setCells(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells() const { return m_cells; }
    int columns() const { return m_columns; }
    double ratio() const { return m_ratio; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int cellWidth(int width) const;
    void place();

    int m_columns;
    double m_ratio;
    int m_spacing;
    QList<QWidget*> m_cells;
};

} // namespace zv
