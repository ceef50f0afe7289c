// The bill save under a crash: a child process saves bills through the
// editor's presenter and is killed at a random point; afterwards every
// account's balance must equal its opening balance plus the effects of the
// bills that were saved, and the file must be whole.
//
// 50 seeded rounds by default; ZV_CRASH_ROUNDS asks for more (or fewer).

#include "core/decimal.h"
#include "db/asset_dao.h"
#include "db/db_provider.h"
#include "model/asset.h"
#include "model/bill.h"
#include "model/category.h"
#include "support/temp_database.h"
#include "support/test_main.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/submit_bill_page_state.h"
#include "ui/bill/submit/submit_bill_presenter.h"

#include <QMap>
#include <QRandomGenerator>

#include <cmath>
#include <cstdio>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::test;

namespace {

constexpr int kDefaultRounds = 50;
constexpr int kAccounts = 3;
constexpr double kOpening = 10000;
/// A child that is not killed stops by itself after this many saves.
constexpr int kMaxSaves = 400;

Asset account(qint64 id)
{
    Asset a{QString()};
    a.assetId = id;
    a.name = QStringLiteral("acct") + QString::number(id);
    a.icon = QStringLiteral("cash");
    a.type = Asset::kTypeCash;
    a.money = kOpening;
    return a;
}

Category category(qint64 id, qint64 bookId, int type)
{
    Category c(QStringLiteral("Food"), type);
    c.id = id;
    c.bookId = bookId;
    return c;
}

int rounds()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("ZV_CRASH_ROUNDS", &ok);
    return ok && asked > 0 ? asked : kDefaultRounds;
}

/// Every account's balance as its opening balance plus the bills' effects.
QMap<qint64, double> expectedBalances(const SqlFile& file)
{
    QMap<qint64, double> out;
    for (qint64 id = 1; id <= kAccounts; ++id)
        out.insert(id, kOpening);
    QSqlQuery q(file.db());
    if (!q.exec(QStringLiteral("SELECT type, money, assetid, fromid, targetid FROM user_bill")))
        return {};
    while (q.next()) {
        const int type = q.value(0).toInt();
        const double money = q.value(1).toDouble();
        if (type == Bill::kSpend)
            out[q.value(2).toLongLong()] = Decimal::sub(out.value(q.value(2).toLongLong()), money);
        else if (type == Bill::kIncome)
            out[q.value(2).toLongLong()] = Decimal::add(out.value(q.value(2).toLongLong()), money);
        else if (type == Bill::kTransfer) {
            out[q.value(3).toLongLong()] = Decimal::sub(out.value(q.value(3).toLongLong()), money);
            out[q.value(4).toLongLong()] = Decimal::add(out.value(q.value(4).toLongLong()), money);
        }
    }
    return out;
}

/// The child's work: saves bills through the editor's presenter until
/// killed, telling the parent through `ready` once the first is written.
/// Runs in a forked copy of the test process and never returns.
[[noreturn]] void saveUntilKilled(const QString& folder, quint32 seed, int ready)
{
    QRandomGenerator random(seed);
    DBProvider provider(folder, folder + QStringLiteral("/documents"));
    DBProvider::setInstance(&provider);
    SubmitBillPageState state(SubmitBillArgs{});
    SubmitBillPresenter presenter(state, {});
    presenter.setPush([] {});
    BillEditorState& entry = state.entry();
    const qint64 book = entry.selectBook().bookid;
    entry.setChooseCategory(book, Bill::kSpend, category(501, book, Category::kTypeSpend));
    entry.setChooseCategory(book, Bill::kIncome, category(601, book, Category::kTypeIncome));
    for (int saves = 0; saves < kMaxSaves; ++saves) {
        const int type = int(random.bounded(3));
        const qint64 out = 1 + random.bounded(kAccounts);
        const qint64 in = 1 + (out % kAccounts);
        entry.setBillType(type);
        entry.changeAsset(type, AssetDao().findById(out).value());
        if (type == Bill::kTransfer)
            entry.setInAsset(AssetDao().findById(in).value());
        entry.setMoney(QString::number(1 + random.bounded(500)) + QLatin1Char('.') +
                       QString::number(random.bounded(100)));
        if (!presenter.onSave(true))
            _exit(3);
        if (saves == 0 && write(ready, "r", 1) != 1)
            _exit(4);
    }
    // No destructors and no exit handlers: the parent owns everything else.
    _exit(0);
}

} // namespace

class TestBillSaveCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSavesLeaveBalancesWhole()
    {
        QString folder;
        QString dataFile;
        {
            // Closed before the children come: they are the only writers.
            TempDatabase tmp(QStringLiteral("crash"));
            for (qint64 id = 1; id <= kAccounts; ++id)
                QVERIFY(AssetDao().insertOrReplace(account(id)).ok());
            folder = tmp.dataFolder();
            dataFile = tmp.dataFile();
        }

        const int total = rounds();
        int killedMidway = 0;
        for (int round = 0; round < total; ++round) {
            QRandomGenerator random(quint32(round + 1));
            int pipeEnds[2];
            QVERIFY(pipe(pipeEnds) == 0);
            std::fflush(nullptr);
            // A fork, not a new program: the child starts in microseconds, so
            // rounds cost their saves only.
            const pid_t child = fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                close(pipeEnds[0]);
                saveUntilKilled(folder, quint32(round + 1), pipeEnds[1]);
            }
            close(pipeEnds[1]);
            pollfd ready{pipeEnds[0], POLLIN, 0};
            const bool began = poll(&ready, 1, 30000) == 1;
            close(pipeEnds[0]);
            // Killed after a random number of saves, mostly in the middle of one.
            if (began)
                usleep(random.bounded(20000));
            const bool killed = kill(child, SIGKILL) == 0;
            int status = 0;
            QCOMPARE(waitpid(child, &status, 0), child);
            QVERIFY2(began, "the child wrote no bill");
            if (WIFSIGNALED(status))
                killedMidway += killed;
            else
                QCOMPARE(WEXITSTATUS(status), 0);

            // SQLite puts back a hot journal when the file is opened next.
            SqlFile file(dataFile);
            QCOMPARE(file.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            const QMap<qint64, double> expected = expectedBalances(file);
            QCOMPARE(expected.size(), kAccounts);
            for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
                const double stored =
                    file.scalar(QStringLiteral("SELECT money FROM user_asset WHERE id = ?"), {it.key()}).toDouble();
                QVERIFY2(std::abs(stored - it.value()) < 0.005,
                         qPrintable(QStringLiteral("round %1, account %2: stored %3, bills say %4")
                                        .arg(round)
                                        .arg(it.key())
                                        .arg(stored, 0, 'f', 2)
                                        .arg(it.value(), 0, 'f', 2)));
            }
        }
        QVERIFY(killedMidway > 0);
    }
};

ZV_TEST_MAIN(TestBillSaveCrash)
#include "tst_bill_save_crash.moc"
