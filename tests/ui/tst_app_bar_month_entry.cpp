/*
 * Drives two home controls in real windows: a month title that opens a month chooser, and a tile
 * showing the current book that opens the book list. The tests put the control at the bottom of a
 * page stack, act on it with clicks, keys or bus events, and read the outcome from the control,
 * the overlay above it or the image cache. The account, book, event, key-value and image-cache
 * state is shared by the whole process, so init() sets it up afresh and cleanup() takes it down.
 * Tests that need a book sign the user in first, then switch to the book.
 */
#include "core/event_bus.h"
#include "core/kv.h"
#include "i18n/app_locale.h"
#include "i18n/s.h"
#include "model/book.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/image/network_image_cache.h"
#include "support/test_object_storage.h"
#include "support/fake_clock.h"
#include "support/local_date_time.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "ui/book/book_list_page.h"
#include "ui/home/app_bar_chose_month_widget.h"
#include "ui/home/book_cover_thumb.h"
#include "ui/home/book_entry_for_pc.h"
#include "ui/kit/display/exclude_semantics.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/zv_date_picker_item_widget.h"
#include "ui/kit/picker/zv_month_picker.h"

#include <QBuffer>
#include <QLabel>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The same id goes into the books and into the signed-in user, so the two belong together.
const QString kUid = QStringLiteral("700");

/// A window of the given size holding a page stack with `root` at the bottom.
struct Window
{
    // The size is applied before show(), so the first layout already happens at the size under
    // test. The constructor then waits for exposure, because the clicks and first paints that
    // follow need a window that is really on screen.
    explicit Window(QWidget* root, QSize size = QSize(1280, 800))
    {
        auto* layout = new QVBoxLayout(&widget);
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new PageNavigator(root, &widget);
        layout->addWidget(navigator);
        widget.resize(size);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
    }
    QWidget widget;
    PageNavigator* navigator = nullptr;
};

// The default cover "-" is one of the values that bookEntryPlainCovers expects to draw plain with
// no download, so tests that are not about covers stay off the network.
Book book(qint64 id, const QString& name, std::optional<QString> cover = QStringLiteral("-"))
{
    Book b(id, kUid);
    b.name = name;
    b.cover = std::move(cover);
    return b;
}

// Encodes a solid red image in memory. The buffer writes straight into `bytes`, which therefore
// holds the finished PNG once save() returns.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Collects the filter pairs passed to onChanged, in call order. The callback captures it by
// reference, so it must be declared before the window that owns the control and so outlive it.
struct Reports
{
    QList<QPair<DateFilter, DateFilter>> calls;
};

} // namespace

class TestAppBarMonthEntry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { S::load(AppLocale(QStringLiteral("en"))); }

    // Gives the test new folders for stored values and images, so nothing saved by an earlier test
    // can be read back.
    void init()
    {
        KV::initAt(TestEnvironment::newFolder(QStringLiteral("entry")));
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        // Time stands still at 09:00 on 10 June 2025. The month tests use 2024 and 2019, so a
        // title built from the current date instead of the parameters would not match.
        m_clock = std::make_unique<FakeClock>(localDateTime(2025, 6, 10, 9).toMSecsSinceEpoch());
        m_images = std::make_unique<NetworkImageCache>(TestEnvironment::newFolder(QStringLiteral("images")));
        // The global setter gets a raw pointer while m_images keeps ownership, which is why
        // cleanup() has to withdraw the pointer before it frees the cache.
        NetworkImageCache::setInstance(m_images.get());
    }
    // Takes things down in dependency order: the global image pointer goes before the cache it
    // points to, and the key-value store closes last, so it is still open while the account and
    // book managers are reset.
    void cleanup()
    {
        NetworkImageCache::setInstance(nullptr);
        m_images.reset();
        m_clock.reset();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        EventBus::eventBus().clear();
        KV::close();
    }

    void monthTitle_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("builder");
        QTest::addColumn<QString>("title");
        QTest::newRow("March 2024") << 2024 << 3 << false << "2024-03";
        QTest::newRow("December") << 2019 << 12 << false << "2019-12";
        QTest::newRow("builder's own title") << 2024 << 3 << true << "Budget 2024/3";
        // Month -1 means no single month. The builder answers nullopt for it, so the default
        // format applies: the year, its dash, then -1 written as "-01", which gives "2024--01".
        QTest::newRow("builder answering none: the default") << 2024 << -1 << true << "2024--01";
    }
    void monthTitle()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(bool, builder);
        QFETCH(QString, title);
        AppBarChoseMonthWidget::Params params{.year = year, .month = month};
        if (builder) {
            // The builder leaves the month unpadded, so March gives "Budget 2024/3" where the
            // default gives "2024-03", and the rows can tell the two paths apart.
            params.titleBuilder = [](int y, int m) -> std::optional<QString> {
                if (m < 1)
                    return std::nullopt;
                return QStringLiteral("Budget %1/%2").arg(y).arg(m);
            };
        }
        AppBarChoseMonthWidget w(params);
        QCOMPARE(w.title(), title);
        QCOMPARE(w.accessibleName(), S::a11y_current_month());
        // The accessible name sits on the control itself, so the inner label has to be kept out of
        // the accessibility tree.
        QVERIFY(isSemanticsExcluded(w.titleLabel()));
    }

    void choosingReportsTwoNewFilters_data()
    {
        QTest::addColumn<int>("month");
        // Cells 0 to 11 are January to December, so cell 7 gives "2024,8"; cell 12 is the whole
        // year and gives "2024" with no month part.
        QTest::addColumn<int>("cell"); // index among the month cells
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("the month shown again") << 3 << 2 << "2024,3"
                                               << "2024,3";
        QTest::newRow("another month") << 3 << 7 << "2024,3"
                                       << "2024,8";
        QTest::newRow("the whole year") << 3 << 12 << "2024,3"
                                        << "2024";
        QTest::newRow("from the whole year") << -1 << 0 << "2024"
                                             << "2024,1";
    }
    // A click opens the chooser on the control's own year and month, and a click on a cell closes
    // it and reports once. The report carries two filters, the period that was shown and the one
    // chosen, even when they are equal.
    void choosingReportsTwoNewFilters()
    {
        QFETCH(int, month);
        QFETCH(int, cell);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        Reports reports;
        // With fullYearText given, the chooser has the thirteenth cell that the whole-year row
        // clicks; rangeFlagReachesTheChooser leaves it out and finds 12 cells.
        auto* control = new AppBarChoseMonthWidget({.year = 2024,
                                                    .month = month,
                                                    .onChanged =
                                                        [&reports](const DateFilter& a, const DateFilter& b) {
                                                            reports.calls.append({a, b});
                                                        },
                                                    .fullYearText = S::budget_year()});
        Window w(control);
        QTest::mouseClick(control, Qt::LeftButton);
        ModalOverlay* sheet = ModalOverlay::topOf(control);
        QVERIFY(sheet);
        auto* picker = sheet->findChild<ZVMonthPicker*>();
        QVERIFY(picker);
        QCOMPARE(picker->state().params().year, 2024);
        QCOMPARE(picker->state().params().month, month);
        QVERIFY(!picker->rangeEntry());
        QTest::mouseClick(picker->monthCells()[cell], Qt::LeftButton);
        // No event loop runs between the click and these checks, so both the closing and the
        // report must happen within the click itself.
        QVERIFY(sheet->isClosed());
        QCOMPARE(reports.calls.size(), 1);
        QCOMPARE(reports.calls[0].first.getValue(), shown);
        QCOMPARE(reports.calls[0].second.getValue(), chosen);
        if (chosen == "2024")
            QCOMPARE(reports.calls[0].second.month, -1);
        // The control shows what its owner gave it until rebuilt.
        QCOMPARE(control->title(), AppBarChoseMonthWidget::titleText({.year = 2024, .month = month}));
    }

    // Opens the chooser with the Space key instead of the mouse, in a phone-sized window, so
    // keyboard activation is covered along with the range flag.
    void rangeFlagReachesTheChooser()
    {
        auto* control = new AppBarChoseMonthWidget({.year = 2024, .month = 3, .showRangeConfig = true});
        Window w(control, QSize(400, 860));
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Space);
        ModalOverlay* sheet = ModalOverlay::topOf(control);
        QVERIFY(sheet);
        auto* picker = sheet->findChild<ZVMonthPicker*>();
        QVERIFY(picker && picker->rangeEntry());
        QCOMPARE(picker->monthCells().size(), 12);
        QCOMPARE(picker->rangeText(), S::book_range_title_custom());
    }

    // The entry is built while nobody is signed in, so it starts with no tile and an empty name,
    // and has to fill itself later from an event.
    void bookEntrySignedOutThenIn()
    {
        auto* entry = new BookEntryForPC;
        Window w(entry);
        QVERIFY(!entry->tile());
        QVERIFY(entry->bookName().isEmpty());
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(4, QStringLiteral("Travel")), false));
        // The event goes out after the sign-in and the book switch, so an entry that rebuilds on
        // it finds both the user and the book in place.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"), true);
        QVERIFY(entry->tile());
        QCOMPARE(entry->bookName(), QStringLiteral("Travel"));
        QCOMPARE(entry->tile()->findChild<QLabel*>(QStringLiteral("bookName"))->text(),
                 QStringLiteral("Travel"));
        QVERIFY(entry->cover()->isPlain());
        // Signing out empties it again.
        AccountManager::instance().resetForTest();
        // The same order holds for signing out: the account is reset first, so the entry finds no
        // user when the event arrives.
        EventBus::eventBus().sendEvent(QStringLiteral("account.change"), false);
        QVERIFY(!entry->tile());
    }

    void bookEntryFollowsOnlyTheCurrentBook_data()
    {
        QTest::addColumn<QVariant>("payload");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<QString>("name");
        QTest::newRow("the current book")
            << QVariant::fromValue(book(4, QStringLiteral("Trips"))) << true << "Trips";
        QTest::newRow("another book")
            << QVariant::fromValue(book(5, QStringLiteral("Other"))) << false << "Travel";
        // The bare number equals the current book's id, yet it must be ignored: the payload has to
        // be a Book, not just something that matches by value.
        QTest::newRow("not a book") << QVariant(qint64(4)) << false << "Travel";
        QTest::newRow("nothing") << QVariant() << false << "Travel";
    }
    // The build counter separates a real rebuild from a tile that merely still looks right: it
    // must rise by exactly one for the current book and stay put for the other payloads.
    void bookEntryFollowsOnlyTheCurrentBook()
    {
        QFETCH(QVariant, payload);
        QFETCH(bool, rebuilt);
        QFETCH(QString, name);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(4, QStringLiteral("Travel")), false));
        auto* entry = new BookEntryForPC;
        Window w(entry);
        const int builds = entry->builds();
        // The manager is updated before the event is sent, so the rebuilt entry can show "Trips".
        // It accepts book 4 and refuses book 5, which is why its answer equals `rebuilt`.
        if (payload.metaType() == QMetaType::fromType<Book>())
            QVERIFY(BookManager::instance().updateCurrentBook(payload.value<Book>()) == rebuilt);
        EventBus::eventBus().sendEvent(QStringLiteral("book.submit"), payload);
        QCOMPARE(entry->builds(), builds + (rebuilt ? 1 : 0));
        QCOMPARE(entry->bookName(), name);
    }

    void bookEntryCover()
    {
        const QString url = QStringLiteral("https://img.example.com/cover.png");
        // The image is put in the cache under its address beforehand, so the cover can load
        // without a connection.
        QVERIFY(m_images->putBytes(url, pngBytes(QSize(120, 60))));
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(4, QStringLiteral("Travel"), url), false));
        auto* entry = new BookEntryForPC;
        Window w(entry);
        BookCoverThumb* cover = entry->cover();
        QVERIFY(cover);
        QVERIFY(!cover->isPlain());
        QCOMPARE(cover->cover(), url);
        QCOMPARE(cover->size(), QSize(28, 28));
        QCOMPARE(cover->decodeWidth(), 28);
        // Loading may finish after the window is shown, so this polls while the event loop runs.
        QTRY_VERIFY(cover->isLoaded());
        // Decoded at the thumb's width, not the stored width.
        QVERIFY(m_images->memoryImage(url, 28).has_value());
        // Images in memory are looked up by address and decode width. The check above returns from
        // the test when there is none, so the optional is not dereferenced empty.
        QCOMPARE(m_images->memoryImage(url, 28)->width(), 28);
    }

    // A cover missing from the cache is not fetched while the entry is
    // built (the window's first frame would wait for the connection's set-up);
    // the thumb's first paint starts the download, which then fills it.
    void bookEntryCoverDownloadsAfterItsFirstPaint()
    {
        // Declared before the window, the storage is destroyed after it and is there for as long
        // as the cover can ask for its image.
        TestObjectStorage storage;
        QVERIFY(storage.start());
        storage.putObject(QStringLiteral("cover.png"), pngBytes(QSize(120, 60)));
        const QString url = storage.baseUrl() + QStringLiteral("cover.png");
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(4, QStringLiteral("Travel"), url), false));
        auto* entry = new BookEntryForPC;
        BookCoverThumb* cover = entry->cover();
        QVERIFY(cover->isDownloadPending());
        // The entry is not in a window yet. Running the event loop for 50 ms gives a download
        // started too early the time to show up in either counter.
        QTest::qWait(50);
        QCOMPARE(m_images->downloadsInFlight(), 0);
        QCOMPARE(storage.getCount(), 0);

        // Showing the window brings the first paint, and with it the download. The single GET
        // counted below proves that later paints do not ask again.
        Window w(entry);
        QTRY_VERIFY(cover->isLoaded());
        QVERIFY(!cover->isDownloadPending());
        QCOMPARE(storage.getCount(), 1);
        QVERIFY(m_images->cachedFile(url).has_value());
        QCOMPARE(m_images->memoryImage(url, 28)->width(), 28);
    }

    void bookEntryPlainCovers_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::newRow("-") << "-";
        QTest::newRow("--") << "--";
    }
    void bookEntryPlainCovers()
    {
        QFETCH(QString, cover);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(4, QStringLiteral("Travel"), cover), false));
        auto* entry = new BookEntryForPC;
        Window w(entry);
        QVERIFY(entry->cover()->isPlain());
        // The centre is sampled to stay clear of the edges. It is computed from the grabbed
        // picture's own size, which is in device pixels, so it holds at any screen scale.
        const QImage shot = entry->cover()->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(0xE0, 0xE0, 0xE0));
        QCOMPARE(m_images->downloadsInFlight(), 0);
    }

    // The window's size decides the form: at 1280 by 800 the list is a dialog over the page, at
    // 820 by 1180 it is a page of its own.
    void bookEntryTapOpensTheBookList_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("desktop: a dialog") << QSize(1280, 800) << true;
        QTest::newRow("narrow: a pushed page") << QSize(820, 1180) << false;
    }
    void bookEntryTapOpensTheBookList()
    {
        QFETCH(QSize, window);
        QFETCH(bool, dialog);
        QVERIFY(AccountManager::instance().onPreLogin(User(kUid), QStringLiteral("t")));
        QVERIFY(BookManager::instance().switchBook(book(4, QStringLiteral("Travel")), false));
        auto* entry = new BookEntryForPC;
        Window w(entry, window);
        QTest::mouseClick(entry->tile(), Qt::LeftButton);
        if (dialog) {
            ModalOverlay* top = ModalOverlay::topOf(entry);
            QVERIFY(top);
            QVERIFY(top->findChild<BookListPage*>());
            // A dialog leaves the page stack alone, so the depth stays at the root's 1; the pushed
            // page below makes it 2.
            QCOMPARE(w.navigator->depth(), 1);
        } else {
            QCOMPARE(w.navigator->depth(), 2);
            QVERIFY(qobject_cast<BookListPage*>(w.navigator->top()));
        }
    }

private:
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<NetworkImageCache> m_images;
};

// The moc output is included after this because the Q_OBJECT class is defined in a .cpp file and
// not in a header.
ZV_TEST_MAIN(TestAppBarMonthEntry)
#include "tst_app_bar_month_entry.moc"
