/*
 * Lays out the days of a month as one painted grid and reports the tapped day to a callback. The
 * sheet holds the day count and the cell geometry, while the grid widget supplies its width and
 * paints; both painting and hit testing go through cellRect(), so a tap lands on the cell that was
 * drawn. The grid's height follows from its width, the row count and the ratio that cellRatio()
 * gives for the window. A tap leaves the highlighted day as it was, since only the constructor
 * sets it.
 */
#include "ui/asset/choose_date_sheet.h"

#include "core/responsive.h"
#include "ui/kit/display/safe_area_empty.h"
#include "ui/kit/display/window_size_watcher.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zv {

namespace {

/// The cell width a grid of that width gives.
double cellWidthFor(int gridWidth)
{
    // A grid 440 wide loses 32 to padding and 72 to the six gaps, which leaves 336, or 48 for each
    // of the seven columns.
    const int inner =
        gridWidth - 2 * ChooseDateSheet::kPadding - (ChooseDateSheet::kColumns - 1) * ChooseDateSheet::kGap;
    // The floor of 1 keeps the cell size positive while the widget is still narrower than its
    // padding and gaps.
    return std::max(1.0, inner / double(ChooseDateSheet::kColumns));
}

/// Draws every day and takes the taps; one widget instead of 31 buttons.
class ChooseDateGrid final : public QWidget
{
public:
    explicit ChooseDateGrid(ChooseDateSheet* sheet) : QWidget(sheet), m_sheet(sheet)
    {
        setObjectName(QStringLiteral("chooseDateGrid"));
        // Sheets and layouts ask the height for their width, so the cells
        // keep their shape; it changes with the window's class too.
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setCursor(Qt::PointingHandCursor);
        new WindowSizeWatcher(this, [this] {
            updateGeometry();
            update();
        });
    }

    double ratio() const
    {
        return ChooseDateSheet::cellRatio(window() ? QSizeF(window()->size()) : QSizeF());
    }
    double cellWidth() const { return cellWidthFor(width()); }
    double cellHeight() const { return cellWidthFor(width()) / ratio(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        const int rows = m_sheet->rowCount();
        const double cell = cellWidthFor(w) / ratio();
        // Gaps lie only between rows: 31 days make 5 rows, so square cells of 48 need 5 * 48 + 4 *
        // 12 = 288. Rounding up keeps the last row from being cut.
        return int(std::ceil(rows * cell + std::max(0, rows - 1) * ChooseDateSheet::kGap));
    }
    QSize sizeHint() const override
    {
        // Cells of about 48 across on a dialog.
        const int w = 2 * ChooseDateSheet::kPadding + ChooseDateSheet::kColumns * 48 +
                      (ChooseDateSheet::kColumns - 1) * ChooseDateSheet::kGap;
        return {w, heightForWidth(w)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeData& theme = ThemeHelper::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QFont font = this->font();
        font.setPointSize(theme.bodyMedium.size);
        p.setFont(font);
        for (int day = 1; day <= m_sheet->lastDay(); ++day) {
            const QRectF cell = m_sheet->cellRect(day);
            // Cells can be wider than high, so the shorter side sets the diameter and the mark
            // stays a circle in the middle of the cell.
            const double d = std::min(cell.width(), cell.height());
            const QRectF circle(cell.center().x() - d / 2, cell.center().y() - d / 2, d, d);
            const bool selected = day == m_sheet->selectedDay();
            if (selected) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme.scheme.secondary);
                p.drawEllipse(circle);
            }
            p.setPen(selected ? theme.scheme.onSecondary : theme.bodyMedium.color);
            p.drawText(cell, Qt::AlignCenter, QString::number(day));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // dayAt() gives 0 for the gaps, the padding and the unused cells of the last row, and a
        // tap there does nothing.
        if (const int day = m_sheet->dayAt(event->position().toPoint()))
            m_sheet->tapDay(day);
    }

private:
    ChooseDateSheet* m_sheet;
};

} // namespace

// A negative day count becomes 0, which gives a grid without rows instead of a negative height.
ChooseDateSheet::ChooseDateSheet(std::function<void(int day)> onSelected, const QString& title,
                                 int selectedDay, int lastDay, QWidget* parent)
    : QWidget(parent), m_onSelected(std::move(onSelected)), m_selectedDay(selectedDay),
      m_lastDay(std::max(0, lastDay))
{
    setObjectName(QStringLiteral("ChooseDateSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildSheetTitle(title, this));
    m_grid = new ChooseDateGrid(this);
    column->addWidget(m_grid);
    column->addWidget(new SafeAreaEmpty(0, this));
}

double ChooseDateSheet::cellRatio(const QSizeF& window)
{
    const bool landscape = Responsive::isLandscape(window);
    // The desktop test comes first, so a window that passes both tests gets the desktop ratio.
    if (Responsive::isDesktop(window))
        return landscape ? 1.8 : 1.4;
    if (Responsive::isTablet(window))
        return landscape ? 2.8 : 1.4;
    return 1;
}

int ChooseDateSheet::rowCount() const
{
    // Rounds up to whole rows: 28 days give 34 / 7 = 4, 29 days give 35 / 7 = 5, and 0 days give
    // 0.
    return (m_lastDay + kColumns - 1) / kColumns;
}

QRect ChooseDateSheet::cellRect(int day) const
{
    if (day < 1 || day > m_lastDay)
        return {};
    // The constructor puts nothing but a ChooseDateGrid into m_grid; the header holds it as a
    // plain QWidget because the class is local to this source file.
    auto* grid = static_cast<ChooseDateGrid*>(m_grid);
    const double w = grid->cellWidth();
    const double h = grid->cellHeight();
    // With square cells of 48, day 10 has index 9, so column 2 and row 1: x is 16 + 2 * 60 = 136
    // and y is 60.
    const int index = day - 1;
    const double x = kPadding + (index % kColumns) * (w + kGap);
    const double y = (index / kColumns) * (h + kGap);
    return QRectF(x, y, w, h).toRect();
}

int ChooseDateSheet::dayAt(const QPoint& point) const
{
    for (int day = 1; day <= m_lastDay; ++day) {
        if (cellRect(day).contains(point))
            return day;
    }
    return 0;
}

void ChooseDateSheet::tapDay(int day)
{
    // The method is public, so the range is checked here too and the callback never sees a day
    // that is not shown.
    if (day < 1 || day > m_lastDay)
        return;
    if (m_onSelected)
        m_onSelected(day);
}

} // namespace zv
