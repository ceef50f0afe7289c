// What the user waits for after saving a bill on the desktop: the tap on the
// bill editor's Save key until the home behind it, showing the bill's month,
// is drawn with the new bill and the main thread has nothing left to do.
// The editor is the real page over the desktop home frame in one window's
// page stack; the amount is typed on its keypad before the tap; the save
// asks the real synchroniser to push, to the service program on 127.0.0.1,
// and the bill's answer is written back within the timed part. The floor
// writes the bill's row and runs the reading statements the frame ran
// after the save, through the C API.

#include "bench_save_repaint.h"

#include "bench_book.h"
#include "bench_service.h"
#include "bench_timing.h"
#include "book_generator.h"
#include "page_statements.h"
#include "raw_sqlite.h"

#include "core/clock.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "core/kv_keys.h"
#include "core/shared_functions.h"
#include "core/toast.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "model/home/home_state.h"
#include "net/book_manager.h"
#include "net/sync/data_syncer_v2.h"
#include "ui/bill/submit/calculate_panel.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/bill/submit/input_cell.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/home/dashboard/home_dashboards.h"
#include "ui/home/frames/home_page_for_pc.h"
#include "ui/kit/page_navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zv::bench {

namespace {

const std::string kFamily = "save_to_repaint";
/// The main thread counts as idle once it handled no event for this long.
constexpr int kQuietMs = 200;
/// The amount typed on the keypad for every bill.
const QString kAmount = QStringLiteral("12.5");

DateFilter november()
{
    return DateFilter::create(2026, 11);
}

/// Every event the main thread handles (an application-wide filter), and
/// the paints of one widget and its children (asked for the widget at each
/// paint: a frame may build its parts again).
class MainThreadWatch final : public QObject
{
public:
    explicit MainThreadWatch(std::function<QWidget*()> painted) : m_painted(std::move(painted))
    {
        qApp->installEventFilter(this);
    }
    ~MainThreadWatch() override { qApp->removeEventFilter(this); }
    MainThreadWatch(const MainThreadWatch&) = delete;
    MainThreadWatch& operator=(const MainThreadWatch&) = delete;

    quint64 events() const { return m_events; }
    /// Paints of the widget made while `holds` answered true (asked as each paint begins).
    quint64 paintsWhile() const { return m_paints; }
    void setHolds(std::function<bool()> holds)
    {
        m_holds = std::move(holds);
        m_paintsBefore = m_paints;
    }
    /// When the first paint since `setHolds` began.
    std::chrono::steady_clock::time_point firstPaint() const { return m_firstPaint; }

    /// Serves the event loop until `done` holds and the main thread then
    /// handled nothing for `kQuietMs`; false after 30 seconds. `lastWork` is
    /// when it last returned from handling an event.
    bool settle(const std::function<bool()>& done, std::chrono::steady_clock::time_point& lastWork)
    {
        using Steady = std::chrono::steady_clock;
        const auto start = Steady::now();
        lastWork = start;
        for (;;) {
            const quint64 before = m_events;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            const auto now = Steady::now();
            if (m_events != before)
                lastWork = now;
            else if (now - lastWork >= std::chrono::milliseconds(kQuietMs) && done())
                return true;
            if (now - start > std::chrono::milliseconds(kWaitMs))
                return false;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        ++m_events;
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || !m_holds)
            return false;
        const QWidget* painted = m_painted();
        if (painted && (watched == painted || painted->isAncestorOf(static_cast<QWidget*>(watched))) && m_holds()) {
            if (m_paints++ == m_paintsBefore)
                m_firstPaint = std::chrono::steady_clock::now();
        }
        return false;
    }

private:
    std::function<QWidget*()> m_painted;
    std::function<bool()> m_holds;
    quint64 m_paintsBefore = 0;
    std::chrono::steady_clock::time_point m_firstPaint;
    quint64 m_events = 0;
    quint64 m_paints = 0;
};

/// The book's user's own rows (every table but the bills and their kept
/// totals: books, memberships, accounts, budgets ...) lent to the service's
/// account for the benchmark, so that the account signed in finds the book
/// and its accounts as the book's user does, and the service takes its
/// pushes. The accounts' rows come back as they were; the bills the
/// benchmark saved are deleted.
class LentRows final
{
public:
    LentRows(const RawSqlite& raw, const QString& to) : m_raw(raw), m_to(to)
    {
        m_raw.exec("DROP TABLE IF EXISTS temp.bench_assets");
        m_raw.exec("CREATE TEMP TABLE bench_assets AS SELECT * FROM main.user_asset");
        sqlite3_stmt* tables = m_raw.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                             "name NOT LIKE 'sqlite%' AND name != 'user_bill' AND "
                                             "name NOT LIKE 'bill%'");
        QStringList names;
        while (sqlite3_step(tables) == SQLITE_ROW)
            names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
        sqlite3_finalize(tables);
        for (const QString& table : std::as_const(names)) {
            const QByteArray info = QStringLiteral("PRAGMA main.table_info(\"%1\")").arg(table).toUtf8();
            sqlite3_stmt* columns = m_raw.prepare(info.constData());
            while (sqlite3_step(columns) == SQLITE_ROW) {
                const QString column = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(columns, 1)));
                if (column == QLatin1String("userid") || column == QLatin1String("memberid"))
                    m_columns.append({table, column});
            }
            sqlite3_finalize(columns);
        }
        move(QString::fromLatin1(BookGenerator::kUserId), m_to);
    }
    ~LentRows()
    {
        for (qint64 id : std::as_const(m_saved))
            m_raw.exec("DELETE FROM user_bill WHERE id = ?", {id});
        move(m_to, QString::fromLatin1(BookGenerator::kUserId));
        m_raw.exec("DELETE FROM main.user_asset");
        m_raw.exec("INSERT INTO main.user_asset SELECT * FROM temp.bench_assets");
        m_raw.exec("DROP TABLE temp.bench_assets");
    }
    LentRows(const LentRows&) = delete;
    LentRows& operator=(const LentRows&) = delete;

    void saved(qint64 id) { m_saved << id; }

private:
    void move(const QString& from, const QString& to) const
    {
        for (const auto& [table, column] : m_columns) {
            const QByteArray sql = QStringLiteral("UPDATE main.\"%1\" SET \"%2\" = ? WHERE \"%2\" = ?")
                                       .arg(table, column)
                                       .toUtf8();
            m_raw.exec(sql.constData(), {to, from});
        }
    }

    const RawSqlite& m_raw;
    QString m_to;
    QList<QPair<QString, QString>> m_columns;
    QList<qint64> m_saved;
};

/// The desktop home frame on November 2026 as the root of a window's page
/// stack (1280 x 800), the service's account signed in with the book's rows
/// lent to it, the synchroniser the application's own.
class SaveOverHome final
{
public:
    explicit SaveOverHome(BenchBook* book) : m_raw(book->path())
    {
        book->install();
        m_session.emplace(book);
        if (!m_session->ok()) {
            m_why = "the service did not start or refused the account";
            return;
        }
        m_lent.emplace(m_raw, m_session->userId());
        // The book as start-up finds it for the signed-in account.
        KV::saveUserInt(QLatin1String(BookManager::kCurrentBookKey), BookGenerator::kDailyBook);
        BookManager::instance().init();
        const Book current = BookManager::instance().currentBook();
        if (current.bookid != BookGenerator::kDailyBook) {
            m_why = "the daily book was not found for the service's account";
            return;
        }
        // The budgets and categories were fetched a moment ago: the service
        // holds none of the lent book's, and a fetch would replace the
        // device's with its empty lists.
        recordExpire(HomeBudgetLoader::homeBudgetRefreshKey(november(), current));
        recordExpire(KVKeys::getCategoryRefreshTime(current.bookid, 0));
        recordExpire(KVKeys::getCategoryRefreshTime(current.bookid, 1));
        HomeDashboards::registerPages();
        HomePageForPC::syncHooks() = {};
        SubmitBillPage::hooks() = {};
        HomeState::instance().setHomeMonth(november());
        EventBus::eventBus().addListener(
            QStringLiteral("bill.add"),
            [this](const QVariant& v) {
                m_bill = v.value<Bill>();
                m_lent->saved(m_bill->id);
            },
            &m_listener);
        EventBus::eventBus().addListener(
            QStringLiteral("bill.on_sync_success"),
            [this](const QVariant&) {
                ++m_syncs;
                m_synced = std::chrono::steady_clock::now();
            },
            &m_listener);

        m_window.resize(1280, 800);
        auto* layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_frame = new HomePageForPC;
        m_nav = new PageNavigator(m_frame, &m_window);
        layout->addWidget(m_nav);
        m_watch = std::make_unique<MainThreadWatch>([this] { return m_frame->billList(); });
        m_window.show();
        std::chrono::steady_clock::time_point last;
        m_ok = m_watch->settle(
            [this] {
                const auto data = HomeState::instance().homeData();
                return m_frame->loads() > 0 && data && data->filter.getValue() == november().getValue();
            },
            last);
        if (!m_ok)
            m_why = "the home frame did not load November";
    }
    ~SaveOverHome()
    {
        DataSyncerV2::instance().interrupt();
        m_watch.reset();
        EventBus::eventBus().removeOwner(&m_listener);
    }
    SaveOverHome(const SaveOverHome&) = delete;
    SaveOverHome& operator=(const SaveOverHome&) = delete;

    bool ok() const { return m_ok; }
    /// Why it did not open.
    const char* why() const { return m_why; }
    const RawSqlite& raw() const { return m_raw; }
    std::optional<Bill> lastBill() const { return m_bill; }

    /// The editor opened from the home and the amount typed on its keypad,
    /// the main thread idle after it; outside the timing.
    bool openAndType()
    {
        std::chrono::steady_clock::time_point last;
        // As the month list's add on a day opens it: dated that day at the present time.
        SubmitBillPage::open(m_frame, QDateTime(QDate(2026, 11, 20), Clock::instance().now().time()));
        m_editor = qobject_cast<SubmitBillPage*>(m_nav->top());
        if (!m_editor || !m_watch->settle([this] { return m_editor && m_editor->state().isReady(); }, last))
            return false;
        CalculatePanel* keypad = m_editor->keypad();
        for (const QChar c : kAmount) {
            int index = CalculatePanelState::kDecimal;
            for (int i = 0; i < CalculatePanelState::kKeyCount && c != u'.'; ++i) {
                if (CalculatePanelState::digitOf(i) == c.digitValue())
                    index = i;
            }
            QTest::mouseClick(keypad->cell(index), Qt::LeftButton);
        }
        return m_watch->settle([] { return true; }, last) &&
               CalculatePanelState::calculateValue(m_editor->state().entry().money()) == 12.5;
    }

    /// The tap on Save until the home is drawn with the bill, the push has
    /// answered and the main thread is idle; the seconds to its last work.
    std::optional<double> save()
    {
        const int syncs = m_syncs;
        m_bill.reset();
        InputCell* key = m_editor->keypad()->cell(CalculatePanelState::kSave);
        // The list drawn while the home's data held the bill, the frame on top.
        m_watch->setHolds([this] {
            const auto data = HomeState::instance().homeData();
            return m_bill && data && data->contains(*m_bill) && m_nav->top() == m_frame;
        });
        const quint64 paints = m_watch->paintsWhile();
        std::chrono::steady_clock::time_point last;
        const auto start = std::chrono::steady_clock::now();
        QTest::mouseClick(key, Qt::LeftButton);
        const bool settled = m_watch->settle(
            [&] {
                return m_watch->paintsWhile() > paints && m_syncs > syncs && !DataSyncerV2::instance().isRunning();
            },
            last);
        m_watch->setHolds({});
        if (!settled || !m_bill)
            return std::nullopt;
        const auto seconds = [start](std::chrono::steady_clock::time_point t) {
            return std::chrono::duration<double>(t - start).count();
        };
        shownSeconds = seconds(m_watch->firstPaint());
        pushedSeconds = seconds(m_synced);
        return seconds(last);
    }

    /// Of the last save: from the tap to the first paint of the list with
    /// the bill, and to the end of the push.
    double shownSeconds = 0;
    double pushedSeconds = 0;

    /// The saved bill's status on the device (1 once the service took it).
    int status(qint64 id) const
    {
        sqlite3_stmt* q = m_raw.prepare("SELECT status FROM user_bill WHERE id = ?");
        RawSqlite::bind(q, {id});
        const int s = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        sqlite3_finalize(q);
        return s;
    }

    int rows() const
    {
        const auto data = HomeState::instance().homeData();
        return data ? int(data->size()) : -1;
    }

private:
    RawSqlite m_raw;
    std::optional<ServiceSession> m_session;
    std::optional<LentRows> m_lent;
    QObject m_listener;
    QWidget m_window;
    HomePageForPC* m_frame = nullptr;
    PageNavigator* m_nav = nullptr;
    QPointer<SubmitBillPage> m_editor;
    std::unique_ptr<MainThreadWatch> m_watch;
    std::optional<Bill> m_bill;
    int m_syncs = 0;
    std::chrono::steady_clock::time_point m_synced;
    bool m_ok = false;
    const char* m_why = "";
};

/// One saved bill's row as written, for the floor to write again.
struct BillRow
{
    QByteArray insert;
    QList<QVariant> values;
};

/// The reading statements the frame ran after one save, and the saved row.
struct SaveFloor
{
    QList<QByteArray> statements;
    BillRow row;
    /// Why the recording failed, when it did.
    const char* why = nullptr;
};

BillRow rowOf(const RawSqlite& raw, qint64 id)
{
    BillRow row;
    sqlite3_stmt* q = raw.prepare("SELECT * FROM user_bill WHERE id = ?");
    RawSqlite::bind(q, {id});
    if (sqlite3_step(q) == SQLITE_ROW) {
        QByteArray marks;
        for (int c = 0; c < sqlite3_column_count(q); ++c) {
            marks += c == 0 ? "?" : ", ?";
            switch (sqlite3_column_type(q, c)) {
            case SQLITE_INTEGER:
                row.values << QVariant(qint64(sqlite3_column_int64(q, c)));
                break;
            case SQLITE_FLOAT:
                row.values << QVariant(sqlite3_column_double(q, c));
                break;
            case SQLITE_NULL:
                row.values << QVariant();
                break;
            default:
                row.values << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(q, c))));
            }
        }
        row.insert = "INSERT INTO user_bill VALUES (" + marks + ")";
    }
    sqlite3_finalize(q);
    return row;
}

/// Writes the row under `id` in a transaction of its own, as the editor
/// writes a bill (its triggers included); false on an error.
bool writeRow(const RawSqlite& raw, const BillRow& row, qint64 id)
{
    if (!raw.exec("BEGIN"))
        return false;
    sqlite3_stmt* q = raw.prepare(row.insert.constData());
    for (int i = 0; i < row.values.size(); ++i) {
        const QVariant& v = i == 0 ? QVariant(id) : row.values.at(i);
        if (!v.isValid()) {
            sqlite3_bind_null(q, i + 1);
        } else if (v.typeId() == QMetaType::LongLong) {
            sqlite3_bind_int64(q, i + 1, v.toLongLong());
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(q, i + 1, v.toDouble());
        } else {
            const QByteArray text = v.toString().toUtf8();
            sqlite3_bind_text(q, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
    }
    const bool ok = sqlite3_step(q) == SQLITE_DONE;
    sqlite3_finalize(q);
    return raw.exec(ok ? "COMMIT" : "ROLLBACK") && ok;
}

const SaveFloor& saveFloor(BenchBook* book)
{
    static std::map<qint64, SaveFloor> floors;
    auto found = floors.find(book->bills());
    if (found != floors.end())
        return found->second;
    SaveFloor& floor = floors[book->bills()];
    floor.statements = PageStatements::of(kFamily, book, [&] {
        SaveOverHome home(book);
        if (!home.ok()) {
            floor.why = home.why();
            return;
        }
        if (!home.openAndType() || !home.save() || !home.openAndType()) {
            floor.why = "the save before the recorded one was not shown or pushed";
            return;
        }
        PageStatements::record(true);
        const bool done = home.save().has_value();
        PageStatements::record(false);
        if (done && home.lastBill())
            floor.row = rowOf(home.raw(), home.lastBill()->id);
        else
            floor.why = "the recorded save was not shown or pushed";
    });
    return floor;
}

void saveRaw(benchmark::State& state, BenchBook* book)
{
    const SaveFloor& floor = saveFloor(book);
    if (floor.statements.isEmpty() || floor.row.values.isEmpty()) {
        state.SkipWithError(floor.why ? floor.why : "the save's statements were not recorded");
        return;
    }
    RawSqlite raw(book->path());
    // Above every id of the book and of the pushes' copies.
    constexpr qint64 kFloorId = 8'000'000'000'000'000'000;
    loop(
        state, book, kFamily, true,
        [&]() -> qsizetype {
            const bool written = writeRow(raw, floor.row, kFloorId);
            const int rows = PageStatements::replay(raw, floor.statements);
            // The row goes again at once; the next run writes it anew.
            raw.exec("DELETE FROM user_bill WHERE id = ?", {kFloorId});
            return written ? rows : -1;
        },
        "rows");
    state.counters["statements"] = double(floor.statements.size());
}

void saveZv(benchmark::State& state, BenchBook* book)
{
    // Failures are checked below; a toast has nowhere to go here.
    ToastSink::install([](const ToastMessage&) {});
    double total = 0;
    int pushed = 0;
    int rows = 0;
    double shown = 0;
    double pushedAt = 0;
    {
        SaveOverHome home(book);
        if (!home.ok())
            state.SkipWithError(home.why());
        for (auto _ : state) {
            if (!home.openAndType()) {
                state.SkipWithError("the editor did not open or the amount was not typed");
                break;
            }
            const std::optional<double> t = home.save();
            if (!t) {
                state.SkipWithError("the bill was not saved, shown or pushed");
                break;
            }
            if (home.status(home.lastBill()->id) == Bill::kStatusSynced)
                ++pushed;
            shown += home.shownSeconds;
            pushedAt += home.pushedSeconds;
            state.SetIterationTime(*t);
            total += *t;
        }
        rows = home.rows();
    }
    ToastSink::reset();
    if (state.iterations() == 0 || total == 0)
        return;
    state.counters["rows"] = rows;
    state.counters["pushed"] = pushed;
    const double runs = double(state.iterations());
    state.counters["shown_ms"] = shown / runs * 1000.0;
    state.counters["pushed_ms"] = pushedAt / runs * 1000.0;
    finish(state, kFamily, book->bills(), total, false);
}

} // namespace

void registerSaveRepaintBenchmarks(BenchBook* book)
{
    add(kFamily + "/raw", book, saveRaw);
    add(kFamily + "/zv", book, saveZv);
}

} // namespace zv::bench
