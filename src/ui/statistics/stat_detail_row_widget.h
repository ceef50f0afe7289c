#pragma once

#include "model/stat/time_group_stat.h"
#include "ui/kit/option/tap_surface.h"

#include <QString>

#include <functional>
#include <memory>

class QBoxLayout;
class QWidget;

namespace zv {

class AmountFitGroup;
class AmountLabel;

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

    /// Draws the row's three amounts in one size with the other rows of
    /// `group` (the whole table), so that one long amount shrinks its
    /// column in every row instead of standing out in a size of its own.
    void joinFitGroup(AmountFitGroup* group);

    /// Lays the four cells out in the table's proportions (5, 6, 6, 6) with
    /// gaps that keep neighbouring figures apart and 16 px on the right;
    /// shared by the table head.
    static void addColumns(QBoxLayout* row, QWidget* first, QWidget* income, QWidget* spend,
                           QWidget* balance);

private:
    QList<AmountLabel*> m_amounts;
};

} // namespace zv
