/*
 * Holds the proxy form's choices apart from its widgets. Switching the protocol and testing change
 * the state and emit changed, on which the form redraws; validate and save work on the texts the
 * form passes in. Only save writes the proxy setting.
 */
#include "ui/settings/proxy_settings_state.h"

#include "core/server_host_config.h"
#include "core/toast.h"
#include "i18n/s.h"
#include "net/proxy/proxy_connection_test.h"
#include "ui/kit/input/domain_ip_text_input_formatter.h"

#include <QPointer>

namespace zv {

ProxySettingsState::ProxySettingsState(QObject* parent)
    : QObject(parent), m_saved(ServerHostConfig::getServerProxy())
{
    m_http = !m_saved.isEmpty();
    if (m_http) {
        const QStringList parts = m_saved.split(QLatin1Char(':'));
        // "localhost:8080" gives the address "localhost" and the port "8080". A text with three
        // parts leaves both fields empty, though HTTP stays chosen.
        if (parts.size() == 2) {
            m_address = parts.at(0);
            m_port = parts.at(1);
        }
    }
}

void ProxySettingsState::switchProtocol()
{
    m_http = !m_http;
    Q_EMIT changed();
}

ProxySettingsState::Errors ProxySettingsState::validate(const QString& address, const QString& port)
{
    Errors errors;
    if (address.trimmed().isEmpty())
        errors.address = S::proxy_domain_empty();
    else if (!DomainIPTextInputFormatter().checkValue(address))
        errors.address = S::proxy_domain_wrong();
    const QString digits = port.trimmed();
    bool isNumber = false;
    const int value = digits.toInt(&isNumber);
    // The empty port is sorted out first for its own message. "abc" fails as a number, while "0"
    // and "70000" convert but fall outside the range.
    if (digits.isEmpty())
        errors.port = S::proxy_port_empty();
    else if (!isNumber || value < 1 || value > 65535)
        errors.port = S::proxy_port_wrong();
    return errors;
}

void ProxySettingsState::save(const QString& address, const QString& port)
{
    const QString value = m_http ? address.trimmed() + QLatin1Char(':') + port.trimmed() : QString();
    ServerHostConfig::setServerProxy(value);
    if (!value.isEmpty())
        toast(S::proxy_save_success());
    else if (!m_saved.isEmpty())
        toast(S::proxy_cancel_success());
}

QCoro::Task<void> ProxySettingsState::startTest(QString address, QString port)
{
    if (m_testing)
        co_return;
    m_testing = true;
    Q_EMIT changed();
    const QString proxy = address.trimmed() + QLatin1Char(':') + port.trimmed();
    QPointer<ProxySettingsState> self(this);
    const bool ok = co_await ProxyConnectionTest::run(proxy, ServerHostConfig::getCurrentHost());
    // A form closed meanwhile shows the result nowhere.
    if (!self)
        co_return;
    m_testing = false;
    m_result = ok ? TestResult::Success : TestResult::Failure;
    Q_EMIT changed();
}

} // namespace zv
