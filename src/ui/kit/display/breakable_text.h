#pragma once

#include <QString>

namespace zv {

/// The text with invisible break chances after its separators and inside
/// long unbroken runs, so a path, an address, a file name or a
/// "name=...;id=..." record wraps inside its label instead of widening the
/// page past the window. Only for drawing: copy or store the text itself.
QString breakableText(const QString& text);

} // namespace zv
