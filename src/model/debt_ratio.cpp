/*
 * Sorts a debt ratio into one of five levels and builds what is shown for it. getLevel runs the
 * ratio through levelOf and hands the result to of, which calls the matching factory. The
 * thresholds live in levelOf, while the range labels are plain text beside each colour, so the two
 * have to be changed together.
 */
#include "model/debt_ratio.h"

#include "i18n/s.h"

namespace zv {

DebtRatio::DebtRatio(Level level, QString rangeLabel, quint32 color, QString title, QString hint)
    : level(level), rangeLabel(std::move(rangeLabel)), color(color), title(std::move(title)),
      hint(std::move(hint))
{
}

DebtRatio DebtRatio::levelLow()
{
    return {Level::Low, QStringLiteral("< 30%"), 0xFF12CC94u, S::debt_ratio_low(), S::debt_ratio_low_hint()};
}

DebtRatio DebtRatio::levelNormal()
{
    return {Level::Normal, QStringLiteral("30% ~ 50%"), 0xFF58EABEu, S::debt_ratio_normal(),
            S::debt_ratio_normal_hint()};
}

DebtRatio DebtRatio::levelAlert()
{
    return {Level::Alert, QStringLiteral("50% ~ 70%"), 0xFFFDAF75u, S::debt_ratio_alert(),
            S::debt_ratio_alert_hint()};
}

DebtRatio DebtRatio::levelSerious()
{
    // The serious texts belong to Level::High; the enumerator and the factory carry different
    // names.
    return {Level::High, QStringLiteral("70% ~ 100%"), 0xFFFF8787u, S::debt_ratio_serious(),
            S::debt_ratio_serious_hint()};
}

DebtRatio DebtRatio::levelDanger()
{
    return {Level::Danger, QStringLiteral(">= 100%"), 0xFFFF6464u, S::debt_ratio_danger(),
            S::debt_ratio_danger_hint()};
}

DebtRatio DebtRatio::of(Level level)
{
    switch (level) {
    case Level::Low:
        return levelLow();
    case Level::Normal:
        return levelNormal();
    case Level::Alert:
        return levelAlert();
    case Level::High:
        return levelSerious();
    case Level::Danger:
        // Danger leaves the switch, so the return below also covers a value outside the
        // enumerators.
        break;
    }
    return levelDanger();
}

QList<DebtRatio> DebtRatio::getLevels()
{
    return {levelLow(), levelNormal(), levelAlert(), levelSerious(), levelDanger()};
}

DebtRatio::Level DebtRatio::levelOf(double ratio)
{
    // Every comparison with NaN is false, so it falls through to Danger.
    if (ratio < 0.3)
        return Level::Low;
    if (ratio < 0.5)
        return Level::Normal;
    if (ratio < 0.7)
        return Level::Alert;
    if (ratio < 1)
        return Level::High;
    return Level::Danger;
}

DebtRatio DebtRatio::getLevel(double ratio)
{
    return of(levelOf(ratio));
}

} // namespace zv
