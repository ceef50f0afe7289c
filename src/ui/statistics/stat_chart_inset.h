#pragma once

class QWidget;

namespace zv {

/// Holds a chart 12 px in from both sides of its card.
class StatChartInset final
{
public:
    StatChartInset() = delete;

    static QWidget* wrap(QWidget* chart, QWidget* parent);
};

} // namespace zv
