#pragma once

#include <QString>

namespace zv {

/// The texts on the wheels of the date and time pickers, in the current
/// language (English / Chinese). Each takes the zero-padded number as the
/// wheel hands it over: year "2024" / "2024年", month "Mar" / "3月", day "5" /
/// "5日"; the hour " 8 " and the minute " 05 " read alike in both. The blanks
/// around the hour and the minute keep the two numbers of a row apart where
/// they meet in the middle.
class WheelLabels final
{
public:
    WheelLabels() = delete;

    static QString year(const QString& paddedNumber);
    static QString month(const QString& paddedNumber);
    static QString day(const QString& paddedNumber);
    static QString hour(const QString& paddedNumber);
    static QString minute(const QString& paddedNumber);
};

} // namespace zv
