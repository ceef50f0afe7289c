/*
 * Holds the picker's choices as text lists keyed by kind, and turns the selected kind's list into
 * the result. Edits go through updateValues or, for the step, straight into the map; the limit and
 * duplicate checks sit in the methods that call updateValues. Sorting waits until confirm and
 * works on a copy, so the stored lists keep the order in which values were picked.
 */
#include "ui/cycle/repeattask/widget/repeat_picker_state.h"

#include "core/shared_functions.h"

#include <QJsonValue>
#include <algorithm>
#include <utility>

namespace zv {

namespace {

// Values are stored as text but have to be ordered by number: as text, "10" would come before "2".
qint64 pickerValueAsInt(const QString& value)
{
    return parseInt(QJsonValue(value));
}

} // namespace

const QString RepeatPickerState::kDay = QStringLiteral("day");
const QString RepeatPickerState::kWeek = QStringLiteral("week");
const QString RepeatPickerState::kMonth = QStringLiteral("month");
const QString RepeatPickerState::kYear = QStringLiteral("year");
const QString RepeatPickerState::kStep = QStringLiteral("bystep");
const QString RepeatPickerState::kMonthEnd = QStringLiteral("32");

QStringList RepeatPickerState::kinds()
{
    return {kDay, kWeek, kMonth, kYear, kStep};
}

RepeatPickerState::RepeatPickerState(const std::optional<RepeatConfig>& rule)
{
    // A kind the picker cannot show opens on the monthly kind, as no rule does.
    if (rule && kinds().contains(rule->type)) {
        m_type = rule->type;
        m_values.insert(m_type, rule->value);
    } else {
        m_type = kMonth;
    }
    // Not redundant although m_type is already set: a step rule that came without values gets its
    // default here.
    setType(m_type);
}

void RepeatPickerState::setType(const QString& type)
{
    m_type = type;
    if (m_type == kStep) {
        const std::optional<QStringList> current = values(kStep);
        if (!current || current->isEmpty())
            m_values.insert(kStep, QStringList{QString::number(kDefaultStep)});
    }
}

std::optional<QStringList> RepeatPickerState::values(const QString& type) const
{
    // A kind that was never set yields an empty optional, since that is what QHash returns for a
    // missing key.
    return m_values.value(type);
}

bool RepeatPickerState::isChosen(const QString& value) const
{
    const std::optional<QStringList> current = values();
    return current && current->contains(value);
}

// Appending does not look for duplicates, so callers test isChosen first. Removing the last value
// leaves an empty list rather than no list; confirm treats both as nothing chosen.
void RepeatPickerState::updateValues(const QString& value, bool add, bool singleValue)
{
    QStringList list = values().value_or(QStringList());
    if (!add)
        list.removeAll(value);
    else if (singleValue)
        list = QStringList{value};
    else
        list.append(value);
    m_values.insert(m_type, list);
}

void RepeatPickerState::toggleWeekDay(int day)
{
    const QString value = QString::number(day);
    updateValues(value, !isChosen(value));
}

RepeatPickerState::AddResult RepeatPickerState::toggleMonthDay(int day)
{
    const QString value = QString::number(day);
    // Deselecting comes before the limit check, so a full list can still shrink. It answers Added
    // too; the picker only reacts to Full.
    if (isChosen(value)) {
        updateValues(value, false);
        return AddResult::Added;
    }
    if (values().value_or(QStringList()).size() >= kMaxValues)
        return AddResult::Full;
    updateValues(value, true);
    return AddResult::Added;
}

RepeatPickerState::AddResult RepeatPickerState::addYearValue()
{
    // Written without leading zeros, so March 5 is "3-5"; duplicates are found by comparing this
    // exact text.
    const QString value = QString::number(m_yearMonth) + QLatin1Char('-') + QString::number(m_yearDay);
    if (isChosen(value))
        return AddResult::Duplicate;
    if (values().value_or(QStringList()).size() >= kMaxValues)
        return AddResult::Full;
    updateValues(value, true);
    return AddResult::Added;
}

void RepeatPickerState::removeYearValue(const QString& value)
{
    updateValues(value, false);
}

int RepeatPickerState::stepValue() const
{
    const QStringList list = values(kStep).value_or(QStringList());
    if (list.isEmpty())
        return kDefaultStep;
    // Clamped while still 64 bits wide, before narrowing to int: a stored 0 reads as 1 and 200
    // reads as 150.
    return int(std::clamp<qint64>(pickerValueAsInt(list.first()), 1, kStepMax));
}

void RepeatPickerState::setStepValue(int step)
{
    m_values.insert(kStep, QStringList{QString::number(step)});
}

std::optional<RepeatPickerState::Result> RepeatPickerState::confirm() const
{
    Result result{m_type, values()};
    // The branches below dereference the list and rely on this check; only the daily kind passes
    // without one, and none of them handles it.
    if (m_type != kDay && (!result.values || result.values->isEmpty()))
        return std::nullopt;
    if (m_type == kWeek && result.values->size() >= 7)
        return Result{kDay, std::nullopt};
    if (m_type == kWeek || m_type == kMonth) {
        std::stable_sort(
            result.values->begin(), result.values->end(),
            [](const QString& a, const QString& b) { return pickerValueAsInt(a) < pickerValueAsInt(b); });
    } else if (m_type == kYear) {
        // Compares (month, day) as numbers, so "3-5" sorts before "12-1". value() returns an empty
        // string for a missing part instead of reading past the list.
        const auto key = [](const QString& value) {
            const QStringList parts = value.split(QLatin1Char('-'));
            return std::pair(pickerValueAsInt(parts.value(0)), pickerValueAsInt(parts.value(1)));
        };
        std::stable_sort(result.values->begin(), result.values->end(),
                         [&key](const QString& a, const QString& b) { return key(a) < key(b); });
    }
    return result;
}

} // namespace zv
