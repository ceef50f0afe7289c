#pragma once

#include <QColor>
#include <QString>

namespace zv {

/// The colour with its alpha multiplied by `opacity` (0..1).
inline QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

/// The colour as a style sheet value, "rgba(r, g, b, a)".
inline QString cssColor(const QColor& c)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(QString::number(c.alphaF(), 'f', 3));
}

} // namespace zv
