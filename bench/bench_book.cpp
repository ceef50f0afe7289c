#include "bench_book.h"

#include "book_generator.h"
#include "core/kv.h"
#include "db/bill_derived_schema.h"
#include "db/bill_derived_upkeep.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace zv::bench {

namespace {

/// Bumped whenever the generator changes what it writes, so stale caches are not reused.
/// 5: the kept statistics and the word index, brought up to date after the bills.
constexpr int kGeneratorVersion = 5;

QString dataDir()
{
    return QString::fromUtf8(ZV_BENCH_DATA_DIR);
}

/// A book of the same bills kept with another format or other triggers of
/// the derived tables, or none.
QString otherFormatOf(qint64 bills, quint64 seed)
{
    const QStringList found =
        QDir(dataDir())
            .entryList({QStringLiteral("book-v%1-d*-%2-seed%3.db").arg(kGeneratorVersion).arg(bills).arg(seed)},
                       QDir::Files);
    return found.isEmpty() ? QString() : dataDir() + QStringLiteral("/") + found.first();
}

double statusMiB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

double BenchBook::residentMiB()
{
    return statusMiB("VmRSS");
}

double BenchBook::peakResidentMiB()
{
    return statusMiB("VmHWM");
}

void BenchBook::dropFileCache(const QString& path)
{
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY);
    if (fd < 0)
        return;
    ::fdatasync(fd);
    (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

bool BenchBook::resetPeakResident()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

QString BenchBook::cachedFile(qint64 bills, quint64 seed)
{
    // The derived tables' format and triggers are in the name too: a book
    // kept from a build with other ones would be read from its bills while
    // they are made or counted again.
    const QString name = QStringLiteral("book-v%1-d%2t%3-%4-seed%5.db")
                             .arg(kGeneratorVersion)
                             .arg(BillDerivedSchema::kFormat)
                             .arg(BillDerivedSchema::kTriggers)
                             .arg(bills)
                             .arg(seed);
    const QString path = dataDir() + QStringLiteral("/") + name;
    if (QFile::exists(path))
        return path;

    // Generated in a folder of its own and moved in place only when complete.
    const QString work = dataDir() + QStringLiteral("/generating-") + name;
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    std::fprintf(stderr, "generating %lld bills (seed %llu) into %s ...\n", static_cast<long long>(bills),
                 static_cast<unsigned long long>(seed), qPrintable(path));
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    QString error;
    // The same bills with derived tables of another format: a copy opened as
    // the application opens it (the tables made again empty) and brought up
    // to date by the upkeep, as the application's first start after the
    // change does; the bills are not written again.
    const QString older = otherFormatOf(bills, seed);
    if (!older.isEmpty()) {
        std::fprintf(stderr, "bringing the derived tables of %s up to date ...\n", qPrintable(older));
        if (!QFile::copy(older, work + QStringLiteral("/") + QString::fromLatin1(DBProvider::kFileName)))
            error = QStringLiteral("cannot copy ") + older;
    }
    if (error.isEmpty()) {
        DBProvider provider(work, work);
        DBProvider::setInstance(&provider);
        if (older.isEmpty()) {
            error = BookGenerator(bills, seed).generate();
        } else if (const DbResult<QSqlDatabase> db = provider.database(); !db) {
            error = db.error();
        } else if (const DbResult<void> done = BillDerivedUpkeep().runToEnd(); !done) {
            error = QStringLiteral("derived tables: ") + done.error();
        } else if (BillDerivedUpkeep::pending().valueOr(BillDerivedUpkeep::Work::Build) !=
                   BillDerivedUpkeep::Work::None) {
            error = QStringLiteral("the derived tables were not brought up to date");
        }
        DBProvider::setInstance(nullptr);
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        return QString();
    }
    if (!QFile::rename(work + QStringLiteral("/") + QString::fromLatin1(DBProvider::kFileName), path)) {
        std::fprintf(stderr, "cannot move the generated book to %s\n", qPrintable(path));
        return QString();
    }
    QDir(work).removeRecursively();
    malloc_trim(0);
    std::fprintf(stderr, "generated in %.1f s (%.1f s CPU)\n", timer.elapsed() / 1000.0,
                 static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    return path;
}

std::unique_ptr<BenchBook> BenchBook::open(qint64 bills)
{
    const QString cached = cachedFile(bills);
    if (cached.isEmpty())
        return nullptr;
    std::unique_ptr<BenchBook> book(new BenchBook);
    book->m_bills = bills;
    book->m_folder = dataDir() + QStringLiteral("/run-%1").arg(bills);
    QDir(book->m_folder).removeRecursively();
    QDir().mkpath(book->m_folder);
    if (!QFile::copy(cached, book->path())) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(cached));
        return nullptr;
    }
    book->m_provider = std::make_unique<DBProvider>(book->m_folder, book->m_folder);
    return book;
}

void BenchBook::install()
{
    DBProvider::setInstance(m_provider.get());
    AccountManager& account = AccountManager::instance();
    if (!account.isLogin())
        account.onPreLogin(User(QString::fromLatin1(BookGenerator::kUserId)), QStringLiteral("bench-token"));
    KV::saveUserInt(QLatin1String(BookManager::kCurrentBookKey), BookGenerator::kDailyBook);
}

Book BenchBook::currentBook()
{
    install();
    BookManager::instance().init();
    return BookManager::instance().currentBook();
}

} // namespace zv::bench
