#include "service_baseline.h"

#include "bench_book.h"
#include "book_generator.h"

#include "core/server_host_config.h"
#include "db/bill_derived_upkeep.h"
#include "net/abs_request.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/sync/data_syncer_v2.h"

#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zv::bench {

QString offlineAddress()
{
    // A port bound for the whole run but never listened on: nothing else can
    // take it (a service started later included), and a connection to it is
    // refused at once.
    static const quint16 port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            if (fd >= 0)
                ::close(fd);
            return quint16(9);
        }
        return quint16(ntohs(address.sin_port));
    }();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

void pointClientOffline()
{
    ServerHostConfig::updateSelectHost(offlineAddress());
    AbsRequest::dropSharedClient();
}

void startFromBaseline(BenchBook* book)
{
    pointClientOffline();
    DataSyncerV2::instance().interrupt();
    AccountManager& account = AccountManager::instance();
    if (account.isLogin() && account.userId() != QString::fromLatin1(BookGenerator::kUserId))
        account.resetForTest();
    // The current book read again too: a service benchmark's account left its own.
    if (!book)
        return;
    (void)book->currentBook();
    // The application keeps the derived totals current behind every write:
    // a synchronisation awaits their catch-up before it ends, and the upkeep
    // worker looks every two seconds. This process has neither, so a
    // benchmark that wrote bills (an import, a push, a book's merge put back)
    // would leave months marked changed, and every page after it would read
    // them from the bills, a state the application is in for seconds only.
    const DbResult<BillDerivedUpkeep::Work> work = BillDerivedUpkeep::pending();
    if (work && work.value() != BillDerivedUpkeep::Work::None) {
        if (const DbResult<void> done = BillDerivedUpkeep().runToEnd(); !done)
            std::fprintf(stderr, "the kept totals were not brought up to date: %s\n", qPrintable(done.error()));
    }
}

ServiceBaselineKept::~ServiceBaselineKept()
{
    if (m_book)
        startFromBaseline(m_book);
    else
        pointClientOffline();
}

} // namespace zv::bench
