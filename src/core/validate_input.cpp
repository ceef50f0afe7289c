/*
 * Checks a typed text first for being absent and then by its trimmed length, so "  abc  " counts
 * as 3 and a text of exactly maxLength passes.
 */
#include "core/validate_input.h"

namespace zv {

std::optional<QString> validateInput(const std::optional<QString>& text,
                                     const std::optional<QString>& emptyMessage,
                                     const QString& tooLongMessage, int maxLength)
{
    if (emptyMessage && (!text || text->isEmpty()))
        return emptyMessage;
    const qsizetype length = text.value_or(QString()).trimmed().size();
    if (length > 0)
        return length > maxLength ? std::optional<QString>(tooLongMessage) : std::nullopt;
    return emptyMessage;
}

} // namespace zv
