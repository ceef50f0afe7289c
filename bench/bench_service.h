#pragma once

#include <QString>

#include <memory>

namespace zv::test {
class ServerProcess;
}

namespace zv::bench {

class BenchBook;

/// An account of its own on the service program (started once for the
/// process, on first use), signed in on this device with the client pointed
/// at the service while the session lasts. Then the book's user is signed in
/// again and the client points where it pointed before, so the benchmarks
/// after it, in any order, talk to the server they expect.
class ServiceSession final
{
public:
    explicit ServiceSession(BenchBook* book);
    ~ServiceSession();
    ServiceSession(const ServiceSession&) = delete;
    ServiceSession& operator=(const ServiceSession&) = delete;

    /// Whether the service runs and the account is signed in.
    bool ok() const;
    const QString& userId() const;
    const test::ServerProcess& process() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

/// Registers, for the book's size, the benchmarks against the service as a
/// program of its own (zelvik-server, built in the same tree): a 50,000-row
/// import confirmed until every bill is on the device ("import_50k_to_device")
/// and the push of 10,000 waiting bills ("push_to_server").
void registerServiceBenchmarks(BenchBook* book);

/// Stops the service; called while the application object still exists.
void finishServiceBenchmarks();

} // namespace zv::bench
