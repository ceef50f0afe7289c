#pragma once

#include "db/db_provider.h"
#include "model/book.h"

#include <QString>

#include <memory>

namespace zv::bench {

/// A generated book ready for the benchmarks: the cached file of its size
/// and seed (generated on first use), a working copy of it for this run, a
/// database provider over that copy, and the raw path for the floor.
class BenchBook final
{
public:
    static constexpr quint64 kSeed = 20261130;

    /// The cached file of that size and seed, generated when it is missing.
    /// Empty on failure (the reason goes to stderr).
    static QString cachedFile(qint64 bills, quint64 seed = kSeed);

    /// Copies the cached file into this run's folder and opens a provider
    /// over the copy (not yet installed). Nullptr on failure.
    static std::unique_ptr<BenchBook> open(qint64 bills);

    /// Makes the provider DBProvider::db() and signs the book's user in, with
    /// the daily book saved as current.
    void install();
    /// install(), then the current book read as start-up reads it, outside
    /// any timed part.
    Book currentBook();

    const QString& folder() const { return m_folder; }
    QString path() const { return m_folder + QStringLiteral("/") + QString::fromLatin1(DBProvider::kFileName); }
    DBProvider& provider() { return *m_provider; }
    qint64 bills() const { return m_bills; }

    /// Resident and peak resident set of the process, in MiB.
    static double residentMiB();
    static double peakResidentMiB();
    /// Starts the peak resident set again from the present one (Linux);
    /// false when the system does not allow it.
    static bool resetPeakResident();
    /// Asks the system to forget the file's cached pages.
    static void dropFileCache(const QString& path);

private:
    BenchBook() = default;

    qint64 m_bills = 0;
    QString m_folder;
    std::unique_ptr<DBProvider> m_provider;
};

} // namespace zv::bench
