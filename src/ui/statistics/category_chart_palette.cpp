/*
 * Holds two fixed colour lists, one for spending and one for income, and picks from them by
 * position. Each list is built on first use and then shared by later calls, so the returned
 * references stay valid.
 */
#include "ui/statistics/category_chart_palette.h"

namespace zv {

const QList<QColor>& CategoryChartPalette::spendColors()
{
    static const QList<QColor> colors = [] {
        QList<QColor> out;
        for (const QRgb rgb : {0xFFFD663Fu, 0xFFFDA93Du, 0xFF28C384u, 0xFF92D66Bu, 0xFF448AFFu, 0xFF03A9F4u,
                               0xFF00BFA5u, 0xFF80CBC4u, 0xFF8C9EFFu, 0xFFB388FFu, 0xFFFC65D5u})
            out.append(QColor::fromRgba(rgb));
        return out;
    }();
    return colors;
}

const QList<QColor>& CategoryChartPalette::incomeColors()
{
    static const QList<QColor> colors = [] {
        QList<QColor> out;
        for (const QRgb rgb :
             {0xFF00C853u, 0xFF0091EAu, 0xFF00BFA5u, 0xFFFF7043u, 0xFFFFAB00u, 0xFF00B0FFu, 0xFF00BFA5u,
              0xFF42A5F5u, 0xFF5C6BC0u, 0xFF7E57C2u, 0xFFFF80ABu, 0xFF8C9EFFu, 0xFF607D8Bu})
            out.append(QColor::fromRgba(rgb));
        return out;
    }();
    return colors;
}

QColor CategoryChartPalette::colorAt(int kind, int index)
{
    const QList<QColor>& colors = kind == 1 ? incomeColors() : spendColors();
    // The double modulo keeps negative indexes in range: with the 11 spending colours, 11 gives 0,
    // and -1 gives -1 + 11 = 10, the last colour.
    return colors.at(((index % colors.size()) + colors.size()) % colors.size());
}

} // namespace zv
