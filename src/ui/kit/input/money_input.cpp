#include "ui/kit/input/money_input.h"

#include "ui/kit/input/precision_limit_formatter.h"

#include <QLineEdit>

namespace zv {

void installMoneyInput(QLineEdit* field, const MoneyInputLimits& limits)
{
    field->setValidator(new PrecisionLimitFormatter(limits.decimals, field));
    if (limits.maxLength > 0)
        field->setMaxLength(limits.maxLength);
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
}

} // namespace zv
