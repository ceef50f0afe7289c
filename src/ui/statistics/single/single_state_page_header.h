#pragma once

#include "ui/statistics/single/single_stat_figures.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace zv {

class StatTopItemsCellWidget;

/// The figure grid of a single-item page: one cell per figure, as many
/// columns and of the cell shape the window's class gives, as high as its
/// rows. A tap on a tappable figure goes to `onTap`.
class SingleStatePageHeader final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleStatePageHeader)

public:
    using OnTap = std::function<void(const SingleStatFigures::Figure& figure)>;

    /// `window`: the size of the window the grid is shown in, for its shape.
    SingleStatePageHeader(QList<SingleStatFigures::Figure> figures, OnTap onTap, const QSizeF& window,
                          QWidget* parent = nullptr);

    const QList<SingleStatFigures::Figure>& figures() const { return m_figures; }
    QList<StatTopItemsCellWidget*> cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Columns and cell ratio for this window.
    std::pair<int, double> shape() const;

    QList<SingleStatFigures::Figure> m_figures;
    QList<StatTopItemsCellWidget*> m_cells;
    QSizeF m_window;
};

} // namespace zv
