/*
 * Holds the choices made for an export and carries them through to a written file. Each setter
 * stores its option and ends in reset(), which drops the last result and emits changed, while the
 * text methods turn the options into row labels. startExport() is a coroutine that takes a source
 * from billSource(), plans and counts it, asks for a path and passes the source to an exporter.
 * Because the object can be destroyed at a suspension, that method looks at its QPointer before it
 * touches members again.
 */
#include "ui/export/export_page_state.h"

#include "core/clock.h"
#include "core/toast.h"
#include "db/db_provider.h"
#include "db/bill_dao.h"
#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "model/filter/book_filter.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/category/manage_presenter.h"
#include "ui/export/export_factory.h"
#include "ui/export/export_read_ahead.h"
#include "ui/image/save_file_dialog.h"

#include <QFileInfo>
#include <QLocale>
#include <QPointer>

#include <QCoroTimer>

#include <memory>

namespace zv {

ExportPageState::ExportPageState(QObject* parent)
    : QObject(parent), m_book(BookManager::instance().currentBook())
{
}

void ExportPageState::startUp()
{
    m_severalBooks = BookListPresenterImpl::choosableFromDB(-1).size() > 1;
    m_ready = true;
    emit changed();
}

void ExportPageState::cancelExport()
{
    // A cancel counts only while the file is being written; during the category refresh, the
    // planning or the file dialog it is ignored. The exporter sees the flag through the callback
    // passed in startExport().
    if (m_writing)
        m_cancelled = true;
}

void ExportPageState::reset()
{
    // Only the path is dropped. m_resultCount keeps its old value until the next export ends, so
    // it means something only together with a path.
    m_resultPath.reset();
    emit changed();
}

void ExportPageState::setBook(const Book& book)
{
    m_book = book;
    reset();
}

void ExportPageState::flipSort()
{
    m_timeDesc = !m_timeDesc;
    reset();
}

void ExportPageState::setDateFilter(const DateFilter& date)
{
    m_date.copy(date);
    reset();
}

void ExportPageState::setTypesFilter(const std::optional<TypesFilter>& types)
{
    m_types = types;
    reset();
}

void ExportPageState::setAssets(const QList<Asset>& assets)
{
    // No chosen account is stored as no filter, so assetsText() shows "all" and billSource()
    // passes an empty id set.
    if (assets.isEmpty())
        m_assets.reset();
    else
        m_assets = AssetsFilter(std::nullopt, assets);
    reset();
}

QString ExportPageState::sortText() const
{
    return m_timeDesc ? S::sort_time_desc() : S::sort_time_asc();
}

QString ExportPageState::bookText() const
{
    return m_book.name && !m_book.name->isEmpty() ? *m_book.name : S::common_to_select();
}

QString ExportPageState::dateText() const
{
    // This branch reads both ends of the period, so it relies on isRangeFilter() holding only when
    // start and end are set.
    if (m_date.isRangeFilter() && !m_date.isThis2Year()) {
        const QLocale locale;
        return locale.toString(m_date.start->date(), QLocale::ShortFormat) + QStringLiteral(" ~ ")
               + locale.toString(m_date.end->date(), QLocale::ShortFormat);
    }
    return m_date.getTitle();
}

QString ExportPageState::typesText() const
{
    if (!m_types || m_types->isAll() || m_types->types().isEmpty())
        return S::all();
    QStringList names;
    for (int type : m_types->types())
        names << Bill::getBillTitle(type, nullptr, -1, false);
    return names.join(S::common_comma());
}

QString ExportPageState::assetsText() const
{
    if (!m_assets || m_assets->isAll())
        return S::all();
    // One account is shown by its name, several by their number: three accounts give the short
    // title with "3".
    if (m_assets->assets().size() == 1)
        return m_assets->assets().first().name;
    return countedTitle(S::asset_title_short(), QString::number(m_assets->assets().size()));
}

QString ExportPageState::resultTitle() const
{
    return countedTitle(S::export_result(), countedText(m_resultCount, S::common_tiao_one(), S::common_tiao()));
}

QString ExportPageState::safeNamePart(const QString& bookName)
{
    // Replacing keeps the parts of a name apart: "a/b:c" becomes "a_b_c", while a backslash just
    // vanishes.
    static const QString refused = QStringLiteral("/:*?\"<>|");
    QString out;
    out.reserve(bookName.size());
    for (const QChar c : bookName) {
        if (c == u'\\')
            continue;
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
            out += u'_';
        else
            out += c;
    }
    // Dots are counted on the cleaned text, since dropping a backslash can bring one to the front:
    // "\.x" is ".x" by now and ends as "x". "../x" has become ".._x" and ends as "_x".
    qsizetype dots = 0;
    while (dots < out.size() && out.at(dots) == u'.')
        ++dots;
    out.remove(0, dots);
    // Length is in UTF-16 units. When unit 63 is a high surrogate the cut moves from 64 to 63, so
    // the whole pair is left out.
    if (out.size() > kMaxNameLength) {
        qsizetype cut = kMaxNameLength;
        // Never between the halves of a character outside the basic plane.
        if (out.at(cut - 1).isHighSurrogate())
            --cut;
        out.truncate(cut);
    }
    return out;
}

QString ExportPageState::suggestedFileName(const QString& bookName, const QDateTime& at)
{
    QString name = QStringLiteral("Zelvik_");
    const QString part = safeNamePart(bookName);
    // A name such as "..." cleans to nothing; skipping it here avoids a second underscore before
    // the time.
    if (!part.isEmpty())
        name += part + u'_';
    name += at.toString(QStringLiteral("yyyy-MM-dd_HHmmss")) + QStringLiteral(".csv");
    return name;
}

ExportBillSource ExportPageState::billSource() const
{
    return ExportBillSource(AccountManager::instance().userId(), m_book, m_date, m_timeDesc, m_types,
                            m_assets ? m_assets->ids() : QSet<qint64>());
}

DbResult<QList<Bill>> ExportPageState::listBills() const
{
    ExportBillSource source = billSource();
    return source.readAll();
}

namespace {

/// Plans the export, counts its rows and reads up to the first month that has a bill.
bool planExportUpToFirstBill(ExportBillSource& source)
{
    // Rows are counted only if the planning succeeded, and the first failed probe ends the loop.
    // True means the data could be read, not that there are bills; hasBills() tells that later.
    bool readable = source.plan().ok() && source.countRows().ok();
    while (readable && source.probing())
        readable = source.probe().ok();
    return readable;
}

/// Runs the work on a thread of its own with a reading connection of its own.
QCoro::Task<void> onReader(QString databasePath, std::function<void()> work)
{
    // The path and the work are held by value, so they stay valid while the coroutine is suspended
    // and the thread runs.
    const std::function<void()> read = [databasePath, work = std::move(work)] {
        ExportReadAhead::withReader(databasePath, work);
    };
    co_await ExportReadAhead::runOnWorker(read);
}

} // namespace

QCoro::Task<void> ExportPageState::startExport(QWidget* context)
{
    // The flag is set before the first suspension, so a second call made while this one waits
    // returns here.
    if (m_exporting)
        co_return;
    m_exporting = true;
    emit changed();
    QPointer<ExportPageState> self(this);
    QPointer<QWidget> view(context);

    // Category names should be current; a failed refresh leaves the local ones.
    const ManagePresenter presenter;
    QCoro::Task<ManagePresenter::Lists> refreshTask = presenter.refresh(m_book.bookid, -1, true);
    co_await std::move(refreshTask);
    if (!self)
        co_return;

    // The bills are read a month at a time: here up to the first month that
    // has one (an empty export asks for no file), the rest while written.
    // On a large ledger all of it takes longer than the window may go
    // without painting, so it runs on threads with connections of their
    // own: the period's rows are counted (for the progress) beside the
    // months' reading, which starts as soon as the months are known and
    // goes on while the user chooses the file.
    const auto planned = std::make_shared<ExportBillSource>(billSource());
    const QString databasePath = DBProvider::db().openPath();
    bool readable = false;
    // Without a path a worker has no file to open a connection to, so planning and counting run on
    // this thread.
    if (databasePath.isEmpty()) {
        readable = planExportUpToFirstBill(*planned);
    } else {
        // The flags and the source are shared pointers copied into the closures, so the threads
        // can use them independently of this frame. A QCoro task starts when it is called, so
        // counting is under way before planning is awaited.
        auto counted = std::make_shared<bool>(false);
        QCoro::Task<void> counting =
            onReader(databasePath, [planned, counted] { *counted = planned->countRows().ok(); });
        auto ok = std::make_shared<bool>(false);
        QCoro::Task<void> planning = onReader(databasePath, [planned, ok] { *ok = planned->plan().ok(); });
        co_await std::move(planning);
        readable = *ok;
        if (readable)
            planned->readAhead(ExportReadAhead::workersForThisMachine(),
                               CsvExporter::monthText(std::nullopt));
        // Until the count has been awaited this branch uses only locals and no members, which is
        // why self is checked after it and not at each step.
        while (readable && planned->probing()) {
            co_await planned->waitForNext();
            readable = planned->probe().ok();
        }
        // Awaited before anything else: the count's thread works on the source.
        co_await std::move(counting);
        readable = readable && *counted;
        if (!self)
            co_return;
    }
    ExportBillSource source = std::move(*planned);
    // Failure is the default message; the outcomes recognised below replace it, and a dialog that
    // returns no path leaves it in place.
    QString message = S::export_failed();
    std::optional<QString> written;
    if (readable && !source.hasBills()) {
        message = S::common_no_data();
    } else if (readable) {
        const QString suggested = suggestedFileName(m_book.name.value_or(QString()), Clock::instance().now());
        QCoro::Task<SaveFileChoice> dialogTask = SaveFileDialog::instance().chooseSavePath(view, suggested);
        const SaveFileChoice choice = co_await std::move(dialogTask);
        if (!self)
            co_return;
        if (choice.path) {
            const std::unique_ptr<CsvExporter> exporter = ExportFactory::getExporter(*choice.path);
            m_writing = true;
            // Cleared before each write, so a cancel from an earlier export cannot stop this one.
            m_cancelled = false;
            m_written = 0;
            m_bound = source.rowBound();
            emit progressChanged();
            QCoro::Task<ExportOutcome> exportTask = exporter->startExport(
                source, QPointer<const QObject>(this),
                [this](qint64 bills) {
                    m_written = bills;
                    emit progressChanged();
                },
                [this] { return m_cancelled; });
            const ExportOutcome outcome = co_await std::move(exportTask);
            if (!self)
                co_return;
            m_writing = false;
            // Success needs both the exporter's word and a file at the chosen path; otherwise no
            // result is kept.
            if (outcome.ok && QFileInfo(*choice.path).isFile()) {
                written = *choice.path;
                message = S::export_finished();
            } else if (outcome.cancelled) {
                message = S::export_cancelled();
            }
        }
    }
    m_cancelled = false;
    const int count = written ? int(source.billsRead()) : 0;
    toast(message);
    // The flags, count and path are all set before the single changed signal, so the page rebuilds
    // from one consistent state.
    m_exporting = false;
    m_resultCount = count;
    m_resultPath = written;
    emit changed();
}

} // namespace zv
