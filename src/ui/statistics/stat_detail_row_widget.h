#pragma once

#include "model/stat/time_group_stat.h"
#include "ui/kit/option/tap_surface.h"

#include <QString>

#include <functional>
#include <memory>

class QBoxLayout;
class QWidget;

namespace zv {

/// One row of the period table: a day, month or year (or the Average row)
/// with its income, spending and balance. Entries of another kind show
/// nothing.
class StatDetailRowWidget final : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatDetailRowWidget)

public:
    StatDetailRowWidget(std::shared_ptr<const TimeGroupStat> entry, std::function<void()> onTap, bool isLast,
                        QWidget* parent = nullptr);

    /// The money text with the common currency sign, in full (thousands by
    /// the user's switch).
    static QString getValue(double x);
    /// The balance text: getValue with "+" in front above 0.
    static QString balanceText(double balance);

    /// Lays the four cells out in the table's proportions (2, 3, 3, 3) with
    /// 16 px on the right; shared by the table head.
    static void addColumns(QBoxLayout* row, QWidget* first, QWidget* income, QWidget* spend,
                           QWidget* balance);
};

} // namespace zv
