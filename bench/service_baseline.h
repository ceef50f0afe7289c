#pragma once

// What every benchmark starts from, whatever ran before it. Benchmarks that
// talk to a service point the client at their own (a zelvik-server process
// or a service in this process) and sign their own accounts in; left so, the
// next benchmark's pages would ask that service with the book's token, be
// refused and sign the book's user out (and with random interleaving that
// next benchmark may be any of them).

#include <QString>

namespace zv::bench {

class BenchBook;

/// A loopback address where nothing listens: a request fails at once, as it
/// does for a user who is offline.
QString offlineAddress();

/// Points the client at `offlineAddress()`, with a new HTTP client.
void pointClientOffline();

/// The client offline, no synchronisation running, the book's user signed
/// in (another user signed out first) with its current book read, and the
/// book's derived totals up to date, as the application keeps them.
void startFromBaseline(BenchBook* book);

/// Puts the client offline again when it goes, with the book's user signed
/// in when a book is given: made first in a benchmark that points the
/// client at a service, so every way out of it leaves the baseline.
class ServiceBaselineKept final
{
public:
    explicit ServiceBaselineKept(BenchBook* book = nullptr) : m_book(book) {}
    ~ServiceBaselineKept();
    ServiceBaselineKept(const ServiceBaselineKept&) = delete;
    ServiceBaselineKept& operator=(const ServiceBaselineKept&) = delete;

private:
    BenchBook* m_book;
};

} // namespace zv::bench
