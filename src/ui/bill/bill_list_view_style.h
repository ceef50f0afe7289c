#pragma once

class QListView;

namespace zv {

/// The look of a scrolling list of painted rows on a page's background: no
/// frame, selection or editing, rows of their own heights scrolled by the
/// pixel, never sideways, and transparent behind the rows.
void applyBillListViewStyle(QListView* view);
/// The same look without the style sheet: the frame and background set
/// directly, so the view and its scroll bar keep the application's style and
/// a new page polishes nothing of its own.
void applyBillListViewLook(QListView* view);

} // namespace zv
