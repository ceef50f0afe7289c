#pragma once

#include <QList>
#include <QWidget>

namespace zv {

/// The period summary of the desktop dashboard: spending, income and
/// balance of the home month in three tiles; a tap opens the statistics of
/// the month. The tiles' width-to-height ratio follows the window's width.
class MainRangeSummaryDashBoard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainRangeSummaryDashBoard)

public:
    explicit MainRangeSummaryDashBoard(QWidget* parent = nullptr);
    ~MainRangeSummaryDashBoard() override;

    /// 2 below 950, 3.5 above 1200, else 2.5.
    static double cellAspectRatio(int windowWidth);
    /// The amount texts of the three tiles, left to right.
    QStringList amountTexts() const;
    QList<QWidget*> cells() const { return m_cells; }
    /// Opens the statistics page of the home month.
    void openStat();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void placeCells();

    QList<QWidget*> m_cells;
};

} // namespace zv
