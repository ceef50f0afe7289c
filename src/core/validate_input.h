#pragma once

#include <QString>
#include <optional>

namespace zv {

/// The error message to show under a text field, or none.
///
/// An empty or missing text gives `emptyMessage` when one is given. Otherwise
/// the text is trimmed: a non-empty text longer than `maxLength` gives
/// `tooLongMessage`, a shorter one none; a text of white space only gives
/// `emptyMessage`, or none when there is none.
std::optional<QString> validateInput(const std::optional<QString>& text,
                                     const std::optional<QString>& emptyMessage,
                                     const QString& tooLongMessage, int maxLength);

} // namespace zv
