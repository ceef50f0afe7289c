#pragma once

#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace zv {

class OptionItem;

/// The rows of the profile screens: card-coloured rows stacked into a
/// group whose outer corners are rounded.
namespace ProfileRows {

/// A row with its title (and `subTitle` under it when not empty), the
/// trailing view and, with `arrow`, a right arrow after it; `leading` sits
/// in front of the title. The row takes `trailing` and `leading` (either may be null).
OptionItem* row(const QString& title, QWidget* trailing, std::function<void()> onTap, bool arrow = true,
                const QString& subTitle = QString(), QWidget* leading = nullptr);
/// A trailing text in the small text style.
QLabel* smallText(const QString& text);
/// Stacks the rows into one group: the first row rounded at the top, the
/// last at the bottom (one row at both).
QWidget* group(const QList<OptionItem*>& rows, QWidget* parent = nullptr);

} // namespace ProfileRows

} // namespace zv
