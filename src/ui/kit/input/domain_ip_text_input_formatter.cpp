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
    return m_domain.match(text).hasMatch() || m_ip.match(text).hasMatch();
}

QString DomainIPTextInputFormatter::formatEditUpdate(const QString& oldText, const QString& newText) const
{
    return newText.isEmpty() || checkValue(newText) ? newText : oldText;
}

} // namespace zv
