/*
 * Drives the book manager through start-up, switching, updating, deleting and hiding, and checks
 * the current id, the saved id, the events and the toasts that result. A fresh key-value folder
 * and a temporary database with five seeded books stand behind every test. The manager's choice
 * depends on who is signed in and on the id saved for that user, so tests sign in first and then
 * call init() or switchBook(). The managers, the hooks and the event bus are shared by the whole
 * process, which is why they are reset both before and after a test.
 */
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/kv.h"
#include "db/book_dao.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/net_hooks.h"
#include "net/sync_hooks.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/toast_recorder.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"

#include <QSqlQuery>

using namespace zv;

namespace {

// User 500 is the one who signs in; user 900 stays signed out and serves as the owner of books
// that are not the user's own.
const QString kUid = QStringLiteral("500");
const QString kOther = QStringLiteral("900");

// Without a member id the book is simply its owner's. makeBook(3, kOther, kUid) gives a book owned
// by 900 in which 500 is a member.
Book makeBook(qint64 id, const QString& owner, std::optional<QString> memberId = std::nullopt,
              int visible = 1)
{
    Book b(id, owner);
    b.name = QStringLiteral("Book %1").arg(id);
    b.memberId = std::move(memberId);
    b.visible = visible;
    return b;
}

/// Records the book events with their data, in order.
class BookEvents final
{
public:
    // The listeners capture this, so the recorder must stay at its address and outlive them; that
    // is why copying and moving are disabled.
    BookEvents()
    {
        for (const char* name : {"book.switch", "book.delete", "book_refresh_local"}) {
            const QString n = QString::fromLatin1(name);
            EventBus::eventBus().addListener(n, [this, n](const QVariant& v) {
                QString entry = n;
                // An event without data is recorded by its name alone, and one with data as the
                // name plus its ids. A "book.delete" carrying the list {1} becomes
                // "book.delete[1]".
                if (v.isValid()) {
                    QStringList ids;
                    for (const QVariant& id : v.toList())
                        ids << QString::number(id.toLongLong());
                    entry += QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
                }
                entries << entry;
                // Reads the current book while the event is being delivered, which shows whether
                // the manager had already moved on when it told its listeners.
                bookAtEvent << BookManager::instance().getCurrentBookId();
            });
        }
    }
    // Takes the listeners off the bus before the object they point to is gone.
    ~BookEvents() { EventBus::eventBus().clear(); }
    Q_DISABLE_COPY_MOVE(BookEvents)

    QStringList entries;
    // Runs parallel to entries: the same index belongs to the same event.
    QList<qint64> bookAtEvent;
};

} // namespace

class TestBookManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The store has to be open before the managers start, because BookManager::init() looks up
        // the saved book id in it.
        KV::initAt(test::TestEnvironment::newFolder("books"));
        m_db = std::make_unique<test::TempDatabase>();
        // The resets come before installHooks(); in the other order they would wipe the hooks that
        // were just installed.
        CoreHooks::reset();
        NetHooks::reset();
        SyncHooks::reset();
        AccountManager::instance().resetForTest();
        AccountManager::installHooks();
        // Nobody is signed in at this point, so each test begins on the default book, id -1.
        BookManager::instance().init();
        const BookDao dao;
        // Seen from user 500: books 1 and 5 are own and visible, 2 is a stranger's, 3 is a
        // stranger's with 500 as a member, and 4 is own but hidden.
        QVERIFY(dao.saveAll({makeBook(1, kUid), makeBook(2, kOther), makeBook(3, kOther, kUid),
                             makeBook(4, kUid, std::nullopt, 0), makeBook(5, kUid)})
                    .ok());
    }
    void cleanup()
    {
        // The managers return to the signed-out state while the store and the database are still
        // open; those two are closed last.
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        CoreHooks::reset();
        NetHooks::reset();
        SyncHooks::reset();
        EventBus::eventBus().clear();
        m_db.reset();
        KV::close();
    }

    void choiceAtStart_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("saved"); // 0: nothing saved
        QTest::addColumn<qint64>("current");
        // Id 1 is saved for user 500, but without a sign-in it must not be used.
        QTest::newRow("signed out") << false << qint64(1) << qint64(-1);
        QTest::newRow("nothing saved") << true << qint64(0) << qint64(-1);
        QTest::newRow("own book") << true << qint64(1) << qint64(1);
        // Book 2 is in the table, so this row shows that being present is not enough: the user
        // must own the book or be a member.
        QTest::newRow("another user's book") << true << qint64(2) << qint64(-1);
        QTest::newRow("book of which the user is a member") << true << qint64(3) << qint64(3);
        // Being hidden does not stop a saved book from becoming current again at start.
        QTest::newRow("hidden own book") << true << qint64(4) << qint64(4);
        QTest::newRow("no longer in the table") << true << qint64(99) << qint64(-1);
    }
    void choiceAtStart()
    {
        QFETCH(bool, signedIn);
        QFETCH(qint64, saved);
        QFETCH(qint64, current);
        if (saved != 0)
            KV::saveSysInt(kUid + "_key_current_bookid", saved);
        // Sign-in follows the saving and precedes init(), which needs both the user and the saved
        // id to choose.
        if (signedIn)
            QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        // Created after the sign-in, so only init() itself could add entries, and choosing the
        // first book has to be silent.
        BookEvents events;
        BookManager::instance().init();
        QCOMPARE(BookManager::instance().getCurrentBookId(), current);
        QCOMPARE(CoreHooks::currentBookId(), current);
        QVERIFY(events.entries.isEmpty());
        if (current == -1) {
            // The default book carries the signed-in user's id, or an empty one when nobody is
            // signed in.
            const Book& book = BookManager::instance().currentBook();
            QCOMPARE(book.userid, signedIn ? kUid : QString());
            QCOMPARE(book.name, std::optional<QString>(S::book_default_name()));
            // The local default book is named in the language of the moment.
            S::load(AppLocale(QStringLiteral("zh")));
            // No init() runs between loading the language and this call, so a name stored at start
            // would still be the earlier one and fail here.
            QCOMPARE(BookManager::instance().currentBook().name,
                     std::optional<QString>(QStringLiteral("初始账本")));
            S::load(AppLocale(QStringLiteral("en")));
            // A saved id that is not open to the user is kept until the next switch.
            if (saved != 0)
                QCOMPARE(KV::getSysInt(kUid + "_key_current_bookid"), saved);
        }
    }

    void savedIdOfAnotherKindIsTheDefaultBook_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "text";
        // Cutting 1.5 down to 1 would select book 1, which the user does own, so this row tells a
        // rejected value from a truncated one.
        QTest::newRow("number with a fraction") << "double";
    }
    void savedIdOfAnotherKindIsTheDefaultBook()
    {
        QFETCH(QString, kind);
        const QString key = kUid + "_key_current_bookid";
        if (kind == "text")
            KV::saveSysString(key, QStringLiteral("abc"));
        else
            KV::saveSysDouble(key, 1.5);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        BookManager::instance().init();
        QCOMPARE(BookManager::instance().getCurrentBookId(), qint64(-1));
        QCOMPARE(BookManager::instance().currentBook().userid, kUid);
        // Going back to the default book later reads it the same way.
        QVERIFY(BookManager::instance().switchBook(makeBook(1, kUid), false));
        // The switch has just saved 1 under this key; the text is put back so that the deletion
        // leaves book 1 with an unusable value in the store.
        KV::saveSysString(key, QStringLiteral("abc"));
        QVERIFY(BookManager::instance().deleteBook(1));
        QCOMPARE(BookManager::instance().getCurrentBookId(), qint64(-1));
    }

    void switchBook()
    {
        test::ToastRecorder toasts;
        BookEvents events;
        BookManager& bm = BookManager::instance();
        // Signed out: nothing changes.
        QVERIFY(!bm.switchBook(makeBook(1, kUid)));
        QCOMPARE(bm.getCurrentBookId(), qint64(-1));

        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        bm.init();
        // The default book is already current, so this counts as no switch: the result is false
        // and no id is written.
        QVERIFY(!bm.switchBook(Book::newDefaultBook()));
        QVERIFY(!KV::containsKey(kUid + "_key_current_bookid"));
        QVERIFY(events.entries.isEmpty());
        QVERIFY(toasts.texts().isEmpty());

        QVERIFY(bm.switchBook(makeBook(1, kUid)));
        QCOMPARE(bm.getCurrentBookId(), qint64(1));
        // The new id is stored for the signed-in user, from where the next start picks it up.
        QCOMPARE(KV::getUserInt("key_current_bookid"), qint64(1));
        QCOMPARE(events.entries, QStringList{"book.switch"});
        QCOMPARE(toasts.texts(), QStringList{S::book_switch_done()});

        // The same book again: false, no toast, no event.
        QVERIFY(!bm.switchBook(makeBook(1, kUid)));
        QCOMPARE(events.entries.size(), 1);
        QCOMPARE(toasts.texts().size(), 1);

        // Passing false silences only the toast. The event still goes out, so the events grow to 2
        // while the toasts stay at 1.
        QVERIFY(bm.switchBook(makeBook(5, kUid), false));
        QCOMPARE(toasts.texts().size(), 1);
        QCOMPARE(events.entries.size(), 2);
    }

    void updateCurrentBook()
    {
        BookManager& bm = BookManager::instance();
        // Refused because nobody is signed in, even though the default book is the current one.
        QVERIFY(!bm.updateCurrentBook(Book::newDefaultBook()));
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(bm.switchBook(makeBook(1, kUid), false));
        // Same id, new content: the manager replaces the copy it holds. Book 5 is turned down
        // below because its id differs from the current 1.
        Book fresher = makeBook(1, kUid);
        fresher.name = QStringLiteral("Renamed");
        BookEvents events;
        QVERIFY(bm.updateCurrentBook(fresher));
        QCOMPARE(bm.currentBook().name, std::optional<QString>("Renamed"));
        QVERIFY(!bm.updateCurrentBook(makeBook(5, kUid)));
        QCOMPARE(bm.getCurrentBookId(), qint64(1));
        QVERIFY(events.entries.isEmpty());
    }

    void deleteBook_data()
    {
        QTest::addColumn<qint64>("deleted");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<qint64>("currentAfter");
        // Leaving the deleted book comes first, then the deletion is announced with its id, then
        // the local refresh.
        QTest::newRow("current book")
            << qint64(1) << QStringList{"book.switch", "book.delete[1]", "book_refresh_local"} << qint64(-1);
        // Book 1 stays current, so there is no "book.switch" and the id after the deletion is
        // still 1.
        QTest::newRow("another book")
            << qint64(5) << QStringList{"book.delete[5]", "book_refresh_local"} << qint64(1);
    }
    void deleteBook()
    {
        QFETCH(qint64, deleted);
        QFETCH(QStringList, expected);
        QFETCH(qint64, currentAfter);
        test::ToastRecorder toasts;
        BookManager& bm = BookManager::instance();
        QVERIFY(!bm.deleteBook(deleted));

        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(bm.switchBook(makeBook(1, kUid), false));
        QList<qint64> forgotten;
        // The hook collects the ids handed to the sync side. It refers to a local list, and
        // cleanup() drops it through SyncHooks::reset().
        SyncHooks::deleteBook = [&](qint64 id) { forgotten << id; };
        // The test removes the row itself before telling the manager, so the fallback runs with
        // the book already gone from the table.
        QVERIFY(BookDao().deleteById(deleted).ok());

        BookEvents events;
        QVERIFY(bm.deleteBook(deleted));
        QCOMPARE(events.entries, expected);
        // Listeners of "book.delete" already see the new current book.
        QCOMPARE(events.bookAtEvent.last(), currentAfter);
        QCOMPARE(bm.getCurrentBookId(), currentAfter);
        QCOMPARE(forgotten, QList<qint64>{deleted});
        QVERIFY(toasts.texts().isEmpty());
    }

    void hideBook()
    {
        test::ToastRecorder toasts;
        BookManager& bm = BookManager::instance();
        QVERIFY(!bm.hideBook(1));
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(bm.switchBook(makeBook(1, kUid), false));
        BookEvents events;
        // Hiding a book that is not current succeeds without touching the current book or sending
        // an event.
        QVERIFY(bm.hideBook(5));
        QCOMPARE(bm.getCurrentBookId(), qint64(1));
        QVERIFY(events.entries.isEmpty());

        QVERIFY(bm.hideBook(1));
        QCOMPARE(bm.getCurrentBookId(), qint64(-1));
        // The fallback is saved as well: -1 replaces the 1 stored by the switch, so the hidden
        // book does not return at the next start.
        QCOMPARE(KV::getUserInt("key_current_bookid"), qint64(-1));
        QCOMPARE(events.entries, QStringList{"book.switch"});
        QVERIFY(toasts.texts().isEmpty());
    }

    void bookDao()
    {
        const BookDao dao;
        // A missing id is a successful lookup that finds nothing, not an error.
        QVERIFY(!dao.findByUserAndId(std::nullopt, kUid).value().has_value());
        QCOMPARE(dao.findByUserAndId(2, kUid).value().has_value(), false);
        // A member finds the book too, and the result still names the real owner.
        QCOMPARE(dao.findByUserAndId(3, kUid).value()->userid, kOther);
        QList<qint64> ids;
        for (const Book& b : dao.listByUser(kUid).value())
            ids << b.bookid;
        // Only book 2 is left out. The hidden book 4 is listed, so callers that want visible books
        // have to filter. The extra parentheses keep the commas in the braces from splitting the
        // macro's arguments.
        QCOMPARE(ids, (QList<qint64>{1, 3, 4, 5}));
        // A user id that tries to widen the query matches nothing.
        QVERIFY(dao.listByUser(QStringLiteral("' OR 1=1 --")).value().isEmpty());
    }

private:
    std::unique_ptr<test::TempDatabase> m_db;
};

ZV_TEST_MAIN(TestBookManager)
#include "tst_book_manager.moc"
