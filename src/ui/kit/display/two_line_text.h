#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace zv {

/// A text too long for one line of `lineWidth` as two lines: the first
/// broken between words (anywhere in a word longer than the line), the rest
/// cut with an ellipsis where it does not fit the second.
QStringList twoLineText(const QString& text, const QFont& font, int lineWidth);

} // namespace zv
