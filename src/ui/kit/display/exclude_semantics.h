#pragma once

class QWidget;

namespace zv {

/// Takes a widget and everything inside it out of the accessibility tree,
/// for parts whose meaning a surrounding row already announces. Assistive
/// tools then see it as invisible and without children.
void excludeSemantics(QWidget* widget);
bool isSemanticsExcluded(const QWidget* widget);

} // namespace zv
