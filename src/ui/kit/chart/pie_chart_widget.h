#pragma once

#include "ui/kit/chart/pie_label_layout.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

namespace zv {

/// One section of a pie chart.
struct PieSlice
{
    double value = 0;
    QColor color{};
    /// Drawn inside or beside the section; empty for none.
    QString label{};
    /// The ending of the label (a share or an amount) that is never cut.
    QString labelKeep{};
};

/// How a pie chart draws: its ring, labels, centre text and empty look.
struct PieChartStyle
{
    /// Names the series ("Empty-Pie" when there is no data).
    QString seriesId;
    /// The ring's width; the inner radius never goes below 0.
    double ringWidth = 20;
    /// The line between sections.
    double strokeWidth = 0.1;
    /// The spacing rule of outside labels and their raise.
    double labelSize = 8;
    double insideFontSize = 8;
    QColor insideColor = Qt::white;
    double outsideFontSize = 10;
    /// Invalid: the widget's text colour.
    QColor outsideColor{};
    /// Without sections: a grey ring of the ring width, or a full disc.
    QColor emptyColor = QColor::fromRgba(0xFFE0E0E0);
    bool emptyAsDisc = false;
    /// A title and a bold value centred in the ring; none when both are empty.
    QString centreTitle;
    QString centreValue;
    double centreFontSize = 12;
};

/// A ring chart painted from its sections in order, clockwise from the top,
/// labelled by `PieLabelLayout`; no sections (or nothing above 0) draw the
/// style's empty look. No animation and no taps. As high as its aspect
/// ratio (width / height) says.
class PieChartWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PieChartWidget)

public:
    PieChartWidget(QList<PieSlice> slices, double aspectRatio, PieChartStyle style = {},
                   QWidget* parent = nullptr);

    const QList<PieSlice>& slices() const { return m_slices; }
    const PieChartStyle& style() const { return m_style; }
    double aspectRatio() const { return m_ratio; }
    /// The outer radius at the present size.
    double outerRadius() const;
    /// The labels as they are drawn at the present size.
    QList<PieLabelLayout::Placement> labelPlacements() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double total() const;
    QList<PieLabelLayout::Section> sections() const;
    PieLabelLayout::Geometry geometry() const;
    void paintCentre(QPainter& painter, double innerRadius) const;

    QList<PieSlice> m_slices;
    double m_ratio;
    PieChartStyle m_style;
};

} // namespace zv
