#pragma once

#include <QString>

namespace zv {

/// A count joined to the word it counts, in the form the count needs:
/// `one` after exactly 1, `many` after any other number ("1 bill",
/// "2 bills", "0 bills"). Both words come from the text tables with their own
/// leading blank where the language wants one (English " bill", Chinese
/// "笔" for both).
QString countedText(qint64 count, const QString& one, const QString& many);

/// A title followed by a count in brackets: "Bills (3)" in English, with
/// the blank English wants, "账单(3)" in Chinese. `count` is the count as
/// shown (a number, or a number and its word).
QString countedTitle(const QString& title, const QString& count);

} // namespace zv
