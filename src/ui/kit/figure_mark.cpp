#include "ui/kit/figure_mark.h"

#include <QVariant>
#include <QWidget>

namespace zv {

void FigureMark::mark(QWidget* label)
{
    if (label)
        label->setProperty(kProperty, true);
}

bool FigureMark::isMarked(const QWidget* widget)
{
    return widget && (widget->property(kProperty).toBool() || widget->property("amount").toBool());
}

} // namespace zv
