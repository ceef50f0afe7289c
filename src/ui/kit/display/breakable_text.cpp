/*
 * Copies the text in one pass, counting characters since the last space or inserted break to
 * decide where a zero-width space goes.
 */
#include "ui/kit/display/breakable_text.h"

namespace zv {

QString breakableText(const QString& text)
{
    static const QString separators = QStringLiteral(";,=&/?.:_-(\\");
    const QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    int run = 0;
    for (const QChar c : text) {
        out.append(c);
        run = c.isSpace() ? 0 : run + 1;
        // An unbroken run of 50 letters gets breaks after the 24th and the 48th.
        if (separators.contains(c) || run >= 24) {
            out.append(zeroWidthSpace);
            run = 0;
        }
    }
    return out;
}

} // namespace zv
