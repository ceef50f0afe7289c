#pragma once

class QListView;

namespace zv {

/// The look of a scrolling list of painted rows on a page's background: no
/// frame, selection or editing, rows of their own heights scrolled by the
/// pixel, never sideways, and transparent behind the rows.
void applyBillListViewStyle(QListView* view);

} // namespace zv
