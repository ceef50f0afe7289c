/*
 * Draws a two-state chip whose colours and spoken text follow one stored flag. A click does not
 * touch that flag: it only hands the opposite value to the callback. The look changes once
 * setSelected is called with a new value.
 */
#include "ui/bill/submit/add_bill_choice_chip.h"

#include "i18n/s.h"
#include "ui/theme/theme_helper.h"

namespace zv {

AddBillChoiceChip::AddBillChoiceChip(Params params, bool selected, std::function<void(bool)> onSelected,
                                     QWidget* parent)
    : AbsBillChip(std::move(params), parent), m_selected(selected)
{
    // Called here because the overrides below, and m_selected, are not yet in place while the base
    // constructor runs.
    refresh();
    connect(this, &QAbstractButton::clicked, this, [this, onSelected = std::move(onSelected)] {
        if (onSelected)
            onSelected(!m_selected);
    });
}

void AddBillChoiceChip::setSelected(bool on)
{
    // Setting the value the chip already has costs no redraw.
    if (on == m_selected)
        return;
    m_selected = on;
    refresh();
}

QColor AddBillChoiceChip::background() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    return m_selected ? theme.scheme.secondary : theme.cardColor;
}

QColor AddBillChoiceChip::labelColor() const
{
    return m_selected ? ThemeHelper::currentTheme().scheme.onSecondary : AbsBillChip::labelColor();
}

QString AddBillChoiceChip::spokenText() const
{
    return chip().label + QLatin1Char(' ') + (m_selected ? S::a11y_switch_on() : S::a11y_switch_not());
}

} // namespace zv
