#pragma once

#include <QRegularExpression>
#include <QString>

namespace zv {

/// The test of a proxy host: a host name of two or more dot-joined labels
/// ending in a label of two or more ASCII letters, or four dot-joined groups
/// of one to three digits, none above 255.
class DomainIPTextInputFormatter final
{
public:
    DomainIPTextInputFormatter();

    /// False for an empty text, else whether it is a host name or an IPv4 form.
    bool checkValue(const QString& text) const;
    /// As a typing rule: the new text when it is empty or a host, else the old one.
    QString formatEditUpdate(const QString& oldText, const QString& newText) const;

private:
    QRegularExpression m_domain;
    QRegularExpression m_ip;
};

} // namespace zv
