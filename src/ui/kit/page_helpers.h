#pragma once

#include <QColor>
#include <QSizeF>

class QAbstractScrollArea;
class QWidget;

namespace zv {

/// Pushes `page` on the page stack that owns `context` and returns at once;
/// the caller does not wait for the page to close. Without a page stack the
/// page is deleted. Pushed from inside a dialog or sheet, the page shows in
/// their place: the open layers are hidden until the page goes.
void gotoPage(QWidget* context, QWidget* page);

/// The colour of an amount of the given bill type. With the user's money
/// colour switch on (the default) spending-like types (0, 7, 10) are red and
/// income-like types (1, 6, 11) green; off, the two swap. Reimbursement
/// types (5, 21, 22) are blue, refunds (20) grey, any other type takes the
/// theme's large body text colour. `isDark` picks the darker shade.
QColor getBillColor(int billType, bool isDark = false);

/// Width to height of the statistics charts: 3 on a desktop window, 3.2 on
/// a tablet one, and on a phone 3.2 in landscape and 16/9 in portrait.
double getChartRatio(const QSizeF& window);
/// The same for the window of `context`.
double getChartRatio(const QWidget* context);

/// Scrolls the list back to its top over one second, easing out; nothing
/// for no list.
void commonScrollToTop(QAbstractScrollArea* area);

} // namespace zv
