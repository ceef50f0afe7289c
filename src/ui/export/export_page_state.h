#pragma once

#include "db/db_result.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/book.h"
#include "model/filter/assets_filter.h"
#include "model/filter/date_filter.h"
#include "model/filter/types_filter.h"
#include "ui/export/export_bill_source.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <optional>

class QWidget;

namespace zv {

/// What the export page shows and does: the options (ledger, order,
/// period, bill types, related accounts), the start-up count of ledgers,
/// and the export itself. Every option change drops the last result.
/// `changed` asks the page to rebuild.
class ExportPageState final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExportPageState)

public:
    /// The longest ledger name a suggested file name carries.
    static constexpr int kMaxNameLength = 64;

    explicit ExportPageState(QObject* parent = nullptr);

    bool isReady() const { return m_ready; }
    bool isExporting() const { return m_exporting; }
    /// Whether the file is being written (after it was chosen): the page shows the progress.
    bool isWriting() const { return m_writing; }
    /// The bills written so far and the most the export can hold (the
    /// period's rows of the ledger), while writing.
    qint64 billsWritten() const { return m_written; }
    qint64 billsBound() const { return m_bound; }
    bool hasSeveralBooks() const { return m_severalBooks; }
    const std::optional<QString>& resultPath() const { return m_resultPath; }
    int resultCount() const { return m_resultCount; }
    const Book& book() const { return m_book; }
    bool isTimeDesc() const { return m_timeDesc; }
    const DateFilter& dateFilter() const { return m_date; }
    const std::optional<TypesFilter>& typesFilter() const { return m_types; }
    const std::optional<AssetsFilter>& assetsFilter() const { return m_assets; }

    /// Counts the user's ledgers (hidden ones too) and becomes ready.
    void startUp();

    void setBook(const Book& book);
    void flipSort();
    void setDateFilter(const DateFilter& date);
    void setTypesFilter(const std::optional<TypesFilter>& types);
    /// An empty list means every account.
    void setAssets(const QList<Asset>& assets);

    // The values of the option rows.
    QString sortText() const;
    QString bookText() const;
    QString dateText() const;
    QString typesText() const;
    QString assetsText() const;
    QString resultTitle() const;

    /// "Zelvik_", the ledger name made safe for a file name and "_" (when
    /// anything of it is left), the local date and time, ".csv".
    static QString suggestedFileName(const QString& bookName, const QDateTime& at);
    /// The ledger name without characters that file systems refuse or that
    /// would leave the chosen folder: backslashes dropped, / : * ? " < > |
    /// and control characters as "_", no leading dots, at most 64 characters.
    static QString safeNamePart(const QString& bookName);
    /// The bills of the chosen ledger, period, types and accounts in the
    /// chosen order, as the export reads them month by month.
    ExportBillSource billSource() const;
    /// All of them at once.
    DbResult<QList<Bill>> listBills() const;

    /// Runs the export unless one is running: the ledger's categories
    /// refreshed, the bills listed, the file asked for and written with its
    /// progress, a toast. The result is kept only after a successful write.
    /// Nothing is written once the state is gone or the export is cancelled.
    QCoro::Task<void> startExport(QWidget* context);
    /// Stops the file being written at the next month: nothing is written.
    void cancelExport();

Q_SIGNALS:
    void changed();
    /// The bills written moved on (`billsWritten`), or the writing began.
    void progressChanged();

private:
    void reset();

    bool m_ready = false;
    bool m_exporting = false;
    bool m_writing = false;
    bool m_cancelled = false;
    qint64 m_written = 0;
    qint64 m_bound = 0;
    bool m_severalBooks = false;
    std::optional<QString> m_resultPath;
    int m_resultCount = 0;
    Book m_book;
    bool m_timeDesc = true;
    DateFilter m_date;
    std::optional<TypesFilter> m_types;
    std::optional<AssetsFilter> m_assets;
};

} // namespace zv
