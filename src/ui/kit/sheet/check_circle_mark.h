#pragma once

#include <QColor>

class QLabel;
class QWidget;

namespace zv {

/// The rounded check-circle mark of a chosen row, 24 by 24, in the colour.
QLabel* buildCheckCircleMark(const QColor& color, QWidget* parent);

} // namespace zv
