/*
 * Edits the amount as text, one key at a time, and works out its value when it is needed. The text
 * is a single number or two operands around one plus or minus. Each key enters through
 * onCellCallback, which hands it to a handler; a handler that returns false has refused the key,
 * and then no change is reported. Edits are reported through onValueChanged, the two save keys
 * through onSave.
 */
#include "ui/bill/submit/calculate_panel_state.h"

#include "core/clock.h"
#include "core/decimal.h"
#include "core/responsive.h"
#include "core/toast.h"
#include "core/zv_money_formatter.h"
#include "i18n/s.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

namespace zv {

namespace {

QString decimalSymbol()
{
    return ZVMoneyFormatter::decimalSep().value_or(QStringLiteral("."));
}

double parse(const QString& text)
{
    return ZVMoneyFormatter::string2Double(text);
}

/// The text split at its operator: left operand, operator, right operand.
struct Expression
{
    QString left;
    QChar op;
    QString right;
};

// Relies on the text having one operator, which typing ensures because onOperator works out a
// finished sum before adding the next. "12+" splits into "12", plus and an empty right operand.
std::optional<Expression> splitExpression(const QString& text)
{
    if (text.size() < 2 || (!text.contains(u'+') && !text.contains(u'-')))
        return std::nullopt;
    const QChar op = text.contains(u'-') ? QChar(u'-') : QChar(u'+');
    const QStringList parts = text.split(op);
    return Expression{parts.value(0), op, parts.value(1)};
}

} // namespace

CalculatePanelState::CalculatePanelState(Params params) : m_params(std::move(params))
{
    m_inputText = initText(m_params.initValue);
}

// Gives the value of a number or an unfinished or finished sum: "12+" is 12 and "12+3" is 15.
// Results below zero become 0, so "3-5" is 0.
double CalculatePanelState::calculateValue(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return 0;
    double value = 0;
    const auto binary = [&](QChar op, double (*step)(double, double)) {
        const QStringList parts = text->split(op);
        const double first = parse(parts.value(0));
        value = parts.size() > 1 && !parts.at(1).isEmpty() ? step(first, parse(parts.at(1))) : first;
    };
    if (text->contains(u'+'))
        binary(u'+', &Decimal::add);
    else if (text->contains(u'-'))
        binary(u'-', &Decimal::sub);
    else
        value = parse(*text);
    return value < 0 ? 0 : value;
}

QString CalculatePanelState::initText(double initValue)
{
    // Infinity and NaN have no decimal text; they are no amount to start from.
    if (!(initValue > 0) || !std::isfinite(initValue))
        return QStringLiteral("0");
    QString text = QString::number(initValue, 'f', QLocale::FloatingPointShortest);
    // A whole number gets a decimal part too: 12 becomes "12.0", or "12,0" where the decimal sign
    // is a comma.
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text.replace(u'.', decimalSymbol());
}

int CalculatePanelState::getButtonMargin(const QSizeF& window)
{
    // Mobile is tested first, since a mobile window in portrait would otherwise match the next
    // test and get 12. What is left for 8 is landscape windows that are neither mobile nor
    // desktop.
    if (Responsive::isMobile(window))
        return 6;
    if (Responsive::isDesktop(window) || !Responsive::isLandscape(window))
        return 12;
    return 8;
}

// The ratio is key width over key height, so a larger number means flatter keys; landscape gets
// the larger one in each class.
double CalculatePanelState::getButtonRatio(const QSizeF& window)
{
    const bool landscape = Responsive::isLandscape(window);
    if (Responsive::isMobile(window))
        return landscape ? 5 : 2;
    if (Responsive::isDesktop(window))
        return landscape ? 5 : 3;
    return landscape ? 4 : 2.5;
}

// Each row holds three digits and one other key in its last column, so one is taken off per full
// row: index 4 gives 4 - 1 + 1 = 4 and index 10 gives 10 - 2 + 1 = 9. The formula starts at 1,
// which is why zero has its own test.
int CalculatePanelState::digitOf(int index)
{
    if (index == kZero)
        return 0;
    if (index < 0 || index >= kAgain || index % 4 == 3)
        return -1;
    return index - index / 4 + 1;
}

bool CalculatePanelState::onCellCallback(int index)
{
    // The hint is no number, so it is replaced before a key can be appended to it.
    if (m_inputText == ZVMoneyFormatter::getEmptyMoneyHint())
        m_inputText = QStringLiteral("0");

    if (const int digit = digitOf(index); digit >= 0) {
        if (!onDigit(digit))
            return false;
    } else if (index == kDecimal) {
        if (!onDecimal())
            return false;
    } else if (index == kDelete) {
        if (!onDelete())
            return false;
    } else if (index == kMinus || index == kPlus) {
        if (!onOperator(index == kMinus ? QChar(u'-') : QChar(u'+')))
            return false;
    } else if (index == kAgain) {
        // The save keys return directly: they leave the text as it is, so there is no edit to
        // report.
        return onAgain();
    } else if (index == kSave) {
        onSave();
        return true;
    } else {
        return false;
    }
    notifyChanged();
    return true;
}

// Works on the operand being typed: "12+3" and 4 give the operand "34" and the text "12+34". The
// limits are checked on the new operand before it is stored, so a refused digit leaves the text
// alone.
bool CalculatePanelState::onDigit(int digit)
{
    const QString d = QString::number(digit);
    const QString sep = decimalSymbol();
    const auto expr = splitExpression(m_inputText);
    const QString operand = expr ? expr->right : m_inputText;
    // A lone 0 as first operand gives way to the digit, so "0" and 7 make "7" and not "07".
    const bool replaceZero = !expr && operand == QStringLiteral("0");
    const QString next = operand.isEmpty() || replaceZero ? d : operand + d;
    // Both operands obey the same limits: the second one is no way around them.
    const qsizetype at = next.indexOf(sep);
    if (at >= 0 && next.size() - at - sep.size() > kMaxDecimals) {
        toast(S::calculator_two_long_digital());
        return false;
    }
    if ((at >= 0 ? at : next.size()) > kMaxIntegerDigits) {
        toast(S::calculator_two_long_number());
        return false;
    }
    m_inputText = expr ? expr->left + expr->op + next : next;
    return true;
}

bool CalculatePanelState::withinLimits(double value)
{
    return std::isfinite(value) && value >= 0 && value < kValueBound;
}

// Allows one decimal sign per operand: "1.5+2" may still take one. Right after an operator a 0 is
// put in front, so "12+" becomes "12+0.".
bool CalculatePanelState::onDecimal()
{
    const QString sep = decimalSymbol();
    if (const auto expr = splitExpression(m_inputText)) {
        if (expr->right.contains(sep))
            return false;
        const QString right = expr->right.isEmpty() ? QStringLiteral("0") + sep : expr->right + sep;
        m_inputText = expr->left + expr->op + right;
        return true;
    }
    if (m_inputText.contains(sep))
        return false;
    m_inputText += sep;
    return true;
}

bool CalculatePanelState::onDelete()
{
    if (m_inputText == QStringLiteral("0"))
        return false;
    m_inputText.chop(1);
    // The text is never left empty here: deleting the 7 of "7" gives "0", at which further deletes
    // are refused.
    if (m_inputText.isEmpty())
        m_inputText = QStringLiteral("0");
    return true;
}

bool CalculatePanelState::onOperator(QChar op)
{
    // A second operator in a row replaces the first, so "12+" and minus give "12-".
    if (m_inputText.endsWith(u'+') || m_inputText.endsWith(u'-')) {
        m_inputText.back() = op;
        return true;
    }
    const double value = calculateValue(m_inputText);
    // A sum beyond the limits would become a first operand no key could make.
    if (!withinLimits(value)) {
        toast(S::calculator_two_long_number());
        return false;
    }
    // A finished sum is folded into the first operand, so after "12+3" a minus follows 15. A value
    // of 0 takes no operator and the text becomes plain "0".
    if (value > 0)
        m_inputText = ZVMoneyFormatter::format(value, true, false) + op;
    else
        m_inputText = QStringLiteral("0");
    return true;
}

bool CalculatePanelState::onAgain()
{
    if (!m_params.showMore)
        return false;
    const qint64 now = Clock::instance().nowMs();
    // Guards against a double press saving two bills. A refused press does not restart the wait,
    // which runs from the last accepted one.
    if (m_lastMoreTime && now - *m_lastMoreTime < kAgainGuardMs)
        return false;
    // Noted before the callback, so that a press arriving while onSave still runs is measured
    // against this one.
    m_lastMoreTime = now;
    // The text stays until the save flow resets it: a refused save keeps the entry.
    const double value = calculateValue(m_inputText);
    if (m_params.onSave)
        m_params.onSave(true, value);
    return true;
}

void CalculatePanelState::onSave()
{
    const double value = calculateValue(m_inputText);
    // The flag tells the two save keys apart, false here and true from onAgain. An open sum is
    // saved by its value, "12+3" as 15.
    if (m_params.onSave)
        m_params.onSave(false, value);
}

void CalculatePanelState::onLongPressDelete()
{
    m_inputText = QStringLiteral("0");
    if (m_params.onValueChanged)
        m_params.onValueChanged(0, m_inputText);
}

void CalculatePanelState::notifyChanged()
{
    // Listeners get the text beside the value, since "12+" and "12" have the same value but must
    // be shown differently.
    if (m_params.onValueChanged)
        m_params.onValueChanged(calculateValue(m_inputText), m_inputText);
}

} // namespace zv
