#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

namespace zv {

/// The logic of the proxy form: the proxy saved when the form opened, the
/// chosen protocol (HTTP or none), the checks of the two fields, the saving
/// and the connection test with its result.
class ProxySettingsState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProxySettingsState)

public:
    enum class TestResult
    {
        None = 0,
        Success = 1,
        Failure = -1,
    };

    /// The refusals of the two fields; none where a field passed.
    struct Errors
    {
        std::optional<QString> address;
        std::optional<QString> port;

        bool ok() const { return !address && !port; }
    };

    /// Reads the saved proxy: HTTP when there is one, its "host:port" split
    /// into the start texts of the fields (both empty unless it gives
    /// exactly two parts).
    explicit ProxySettingsState(QObject* parent = nullptr);

    QString savedProxy() const { return m_saved; }
    QString initialAddress() const { return m_address; }
    QString initialPort() const { return m_port; }

    bool hasValue() const { return m_http; }
    void switchProtocol();

    /// The address as typed (an untrimmed text fails the host check) must be
    /// a host name or an IPv4 address; the port a number from 1 to 65535.
    static Errors validate(const QString& address, const QString& port);

    /// Stores the trimmed "address:port" with HTTP, else clears the proxy,
    /// and toasts "Proxy saved", or "Proxy canceled" when a proxy saved
    /// before was cleared. Call it only after `validate` passed.
    void save(const QString& address, const QString& port);

    bool isTesting() const { return m_testing; }
    TestResult testResult() const { return m_result; }
    /// Tests the trimmed "address:port" (the fields are not checked) against
    /// the current API host; a press while a test runs does nothing.
    QCoro::Task<void> startTest(QString address, QString port);

Q_SIGNALS:
    void changed();

private:
    QString m_saved;
    QString m_address;
    QString m_port;
    bool m_http = false;
    bool m_testing = false;
    TestResult m_result = TestResult::None;
};

} // namespace zv
