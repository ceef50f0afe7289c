#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace zv {

/// One of the five fixed risk levels of a debt ratio (liabilities over
/// assets): its range in percent, its colour, and a short title and a
/// one-sentence hint in the current language. The asset list's debt bar,
/// the balance-sheet header and the level sheet all read it.
///
/// Titles and hints are read from the text tables when a level is built, so
/// a level built after a change of language speaks the new one; the range
/// labels are the same in every language.
class DebtRatio final
{
public:
    enum class Level
    {
        Low,     // below 0.3
        Normal,  // below 0.5
        Alert,   // below 0.7
        High,    // below 1: the debts nearly eat the assets
        Danger,  // 1 and above: more debt than assets
    };

    Level level = Level::Low;
    QString rangeLabel;
    /// 0xAARRGGBB.
    quint32 color = 0;
    QString title;
    QString hint;

    static DebtRatio levelLow();
    static DebtRatio levelNormal();
    static DebtRatio levelAlert();
    static DebtRatio levelSerious();
    static DebtRatio levelDanger();
    /// The level of its kind.
    static DebtRatio of(Level level);
    /// Low, normal, alert, serious, danger.
    static QList<DebtRatio> getLevels();

    /// The first level whose range holds the ratio, bounds inclusive below
    /// and exclusive above; 1 and more, and a ratio that is not a number,
    /// are the danger level (a sheet whose ratio cannot be worked out is not
    /// to look safe).
    static DebtRatio getLevel(double ratio);
    static Level levelOf(double ratio);

private:
    DebtRatio(Level level, QString rangeLabel, quint32 color, QString title, QString hint);
};

} // namespace zv
