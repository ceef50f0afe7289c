#pragma once

#include <QString>

class QLineEdit;

namespace zv {

/// The number of characters as the user sees them (grapheme clusters): an
/// emoji made of several code points counts once.
int graphemeCount(const QString& text);
/// The text cut after its first `max` such characters.
QString truncateGraphemes(const QString& text, int max);

/// Caps `field` at `max` characters as the user sees them: typed or pasted
/// text beyond that is cut off. Unlike `QLineEdit::setMaxLength`, which
/// counts UTF-16 units, an emoji takes one place.
void installGraphemeLimit(QLineEdit* field, int max);

} // namespace zv
