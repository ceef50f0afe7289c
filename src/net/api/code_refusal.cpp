/*
 * Recognises the two refusal codes, pulls a number out of the server's message and puts it into a
 * translated text; keepIn wraps that as a request callback.
 */
#include "net/api/code_refusal.h"

#include "i18n/s.h"

#include <QRegularExpression>

namespace zv {

namespace {

std::optional<int> numberAfter(const QString& message, const QRegularExpression& shape)
{
    const QRegularExpressionMatch match = shape.match(message);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

} // namespace

std::optional<QString> CodeRefusal::textOf(std::optional<int> code, const std::optional<QString>& message)
{
    // An empty code compares unequal to both numbers, so it ends here too.
    if (code != kWrongCode && code != kTooManyTries)
        return std::nullopt;
    static const QRegularExpression wait(QStringLiteral("try again in (\\d+) s"));
    static const QRegularExpression left(QStringLiteral("(\\d+) tries left"));
    const QString text = message.value_or(QString());
    // The wait is looked for first: "try again in 30 s" gives 30, and a tries count is not read
    // then.
    if (const std::optional<int> seconds = numberAfter(text, wait))
        return S::verify_code_wait().arg(*seconds);
    if (const std::optional<int> tries = numberAfter(text, left))
        return S::verify_code_wrong_left().arg(*tries);
    // A wrong code without a count: no code waits for the account any more.
    return code == kWrongCode ? S::verify_code_expired() : S::verify_code_wrong();
}

AbsRequest::ErrorCallback CodeRefusal::keepIn(std::shared_ptr<std::optional<QString>> text)
{
    // The captured shared pointer keeps the text alive for the callback; other refusals reset it
    // to none.
    return [text](std::optional<int> code, const std::optional<QString>& message) {
        *text = textOf(code, message);
        return text->has_value();
    };
}

} // namespace zv
