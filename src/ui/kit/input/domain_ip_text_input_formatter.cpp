#include "ui/kit/input/domain_ip_text_input_formatter.h"

namespace zv {

DomainIPTextInputFormatter::DomainIPTextInputFormatter()
    // Anchored to the whole text: a plain "$" would also match before a final line break.
    : m_domain(QRegularExpression::anchoredPattern(QStringLiteral("([a-zA-Z0-9-]+\\.)+[a-zA-Z]{2,}"))),
      m_ip(QRegularExpression::anchoredPattern(QStringLiteral("(\\d{1,3}\\.){3}\\d{1,3}")))
{
}

bool DomainIPTextInputFormatter::checkValue(const QString& text) const
{
    if (text.isEmpty())
        return false;
    if (m_domain.match(text).hasMatch())
        return true;
    if (!m_ip.match(text).hasMatch())
        return false;
    // A group above 255 names no address: the proxy could never be reached.
    for (const QString& group : text.split(QLatin1Char('.'))) {
        if (group.toInt() > 255)
            return false;
    }
    return true;
}

QString DomainIPTextInputFormatter::formatEditUpdate(const QString& oldText, const QString& newText) const
{
    return newText.isEmpty() || checkValue(newText) ? newText : oldText;
}

} // namespace zv
