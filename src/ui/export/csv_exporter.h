#pragma once

#include "model/bill.h"
#include "ui/export/base_exporter.h"
#include "ui/export/export_bill_source.h"
#include "ui/export/i_exporter.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace zv {

/// Writes bills to a CSV file meant for spreadsheets: the UTF-8 byte-order
/// mark, then a title row of 17 fixed Chinese column titles and one row per
/// bill, CR LF between rows and none after the last. A field is quoted only
/// when it holds a comma, a double quote, CR or LF. Text cells that a
/// spreadsheet would take for a formula get a leading apostrophe.
class CsvExporter final : public BaseExporter, public IExporter<Bill>
{
public:
    explicit CsvExporter(QString file);

    /// Writes the bills in the order given; the file system's error comes back in the outcome.
    QCoro::Task<ExportOutcome> startExport(QWidget* context, QList<Bill> bills) override;
    /// Writes the source's bills (planned by the caller) month by month as
    /// they are read, the months ahead read by worker threads meanwhile
    /// (`ExportBillSource::readAhead`; a source already reading ahead keeps
    /// the row maker it was given, see `monthText`). The event loop gets a turn at least
    /// every `kTurnMs` of work, and `progress` hears the bills written after
    /// each month. Once `owner` is gone or `cancelled` answers true the
    /// writing stops and the file is left as it was (the outcome says
    /// cancelled); a database or file error likewise leaves it untouched.
    QCoro::Task<ExportOutcome> startExport(ExportBillSource& source, QPointer<const QObject> owner,
                                           std::function<void(qint64 written)> progress = {},
                                           std::function<bool()> cancelled = {});

    /// The longest stretch of work between two turns of the event loop.
    static constexpr int kTurnMs = 12;

    /// The platform region that picks the long or short flag texts; the
    /// system's when not set (tests set it).
    void setChineseMain(std::optional<bool> chineseMain) { m_chineseMain = chineseMain; }

    /// The file's bytes after the byte-order mark: the title row and the bills' rows.
    QByteArray buildCsv(const QList<Bill>& bills) const;
    /// The maker of a month's rows for the read-ahead's workers, with what
    /// the rows take from outside the bill read now on this (the UI) thread;
    /// `chineseMain` as `setChineseMain`.
    static ExportBillSource::MonthText monthText(std::optional<bool> chineseMain);

    static QStringList getCsvTitle();
    /// The 17 values of the bill's row, in column order, before quoting.
    QStringList parseData(const Bill& bill) const;
    static QString wrapBillId(qint64 id);
    /// The reimbursed or refunded bill; none when the bill names neither.
    static std::optional<QString> getSourceBillId(const Bill& bill);
    /// Every image's full address in its large form, joined with ",".
    static QString parseRealImageUrls(const std::optional<QStringList>& images);
    static QString parseBillFlag(const std::optional<BillExtra>& extra, bool isChineseMain);
    /// The bill's member name, else the signed-in user's name for the user's own bills.
    static QString parseUserName(const Bill& bill);

    /// The shortest text that reads back as the same number, with ".0" for
    /// whole numbers; exponent form below 1e-6 and from 1e21 ("1e+21", "1e-7").
    static QString numberText(double value);
    /// The text with a leading apostrophe when it starts like a formula.
    static QString guardFormula(const QString& text);
    /// Appends one field, quoted when needed.
    static void appendField(QString& out, const QString& field);

private:
    bool chineseMain() const;
    static QStringList rowOf(const Bill& bill, const QString& time, bool isChineseMain);
    static void appendTitleRow(QString& out);

    std::optional<bool> m_chineseMain;
};

} // namespace zv
