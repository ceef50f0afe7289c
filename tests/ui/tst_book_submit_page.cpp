// The book editor over the test server's book store and the fake object
// storage: what a save sends, the name rules, what a saved book changes
// locally, and the own-cover upload with its failures.
#include "core/api_configs.h"
#include "core/core_hooks.h"
#include "core/event_bus.h"
#include "core/server_host_config.h"
#include "db/book_dao.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "server/book_service.h"
#include "support/test_object_storage.h"
#include "server/upload_token_service.h"
#include "support/page_host.h"
#include "support/recording_image_file_picker.h"
#include "support/temp_database.h"
#include "support/test_environment.h"
#include "support/test_main.h"
#include "support/upload_test_fixture.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/book/book_submit_page.h"
#include "ui/book/submit/book_submit_state.h"
#include "ui/book/submit/cover_crop_dialog.h"
#include "ui/home/frames/main_header_widget.h"
#include "ui/imagecrop/crop_view.h"
#include "ui/imagecrop/image_crop_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/process_button.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

using namespace zv;
using namespace zv::server;
using namespace zv::test;

namespace {

// The signed-in user, the owner of the books and the DAO lookups share this one id, so a book made
// with ownBook() counts as the user's own.
const QString kUser = UploadTestFixture::kUser;

// A book of the signed-in user with the cover "-". Without a range the config stays unset, which
// the editor has to open on day 1 just like a range it cannot read.
Book ownBook(qint64 id, const std::optional<QString>& range = std::nullopt)
{
    Book b(id, kUser);
    b.name = QStringLiteral("Home");
    b.cover = QStringLiteral("-");
    if (range)
        b.config = BookConfig(range);
    return b;
}

// Turns a local book into the JSON the book store keeps, so that both sides of a case start from
// the same values. A missing name or cover becomes an empty string, and the config key is written
// only when a range is set.
QJsonObject serverBook(const Book& b)
{
    QJsonObject json = BookService::book(b.bookid, b.userid, b.name.value_or(QString()), 10);
    json.insert(QStringLiteral("cover"), b.cover.value_or(QString()));
    if (b.config && b.config->range)
        json.insert(QStringLiteral("config"), QJsonObject{{QStringLiteral("range"), *b.config->range}});
    return json;
}

} // namespace

// Each data row runs between its own init() and cleanup() on the same object, so whatever a case
// leaves in the members or in the singletons has to be put back there. A case puts its books in
// m_books, opens the page with open(), acts on it, and then compares the recorded requests, toasts
// and events.
class TestBookSubmitPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UploadTestFixture> m_upload;
    std::unique_ptr<BookService> m_books;
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<PageHost> m_host;
    // Names of the bus events in the order they arrived; the order is part of what the cases
    // compare.
    QStringList m_events;
    // Payload of the latest book_refresh_local; the other two events leave it alone.
    QVariantList m_refreshData;

    // Needs a host, so it may be called only after open().
    PageNavigator* navigator() const { return m_host->widget.findChild<PageNavigator*>(); }

    // No book opens the editor for a new one. A second call replaces the host, so a page pointer
    // from the earlier call must not be used any more.
    BookSubmitPage* open(const std::optional<Book>& book, QSize size = {400, 860})
    {
        m_host = std::make_unique<PageHost>(new QWidget, size);
        auto* page = BasePage::create<BookSubmitPage>(book);
        gotoPage(navigator()->root(), page);
        return page;
    }

    // The form travels as JSON text inside the request field "v". Each call reads the server's
    // request log again, which lets QTRY_COMPARE poll the size until a save has arrived.
    QList<QJsonObject> sentForms() const
    {
        QList<QJsonObject> forms;
        for (const ServerRequest& r : m_upload->api.server.requestsTo(QStringLiteral("book/submit")))
            forms << QJsonDocument::fromJson(r.field(QStringLiteral("v")).toUtf8()).object();
        return forms;
    }

    // A real click, so the button's own state counts too: the cases that save twice or expect a
    // refusal go through the same path as a user.
    void save(BookSubmitPage* page) { QTest::mouseClick(page->saveButton(), Qt::LeftButton); }

private Q_SLOTS:
    // The order matters: the server has to be up before the book service is attached to it, and
    // the database and the login come before BookManager is initialised. The listeners are added
    // last, so the recorded events start with the case itself.
    void init()
    {
        // Drops listeners left by an earlier row, which would otherwise run beside the new ones.
        EventBus::eventBus().clear();
        m_upload = std::make_unique<UploadTestFixture>();
        QVERIFY(m_upload->started);
        m_books = std::make_unique<BookService>(m_upload->api.server);
        m_db = std::make_unique<TempDatabase>(QStringLiteral("book-editor"));
        AccountManager::instance().resetForTest();
        QVERIFY(AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("login-token")));
        // Code that asks the hooks for the user rather than AccountManager has to get the same id.
        CoreHooks::userId = [] { return kUser; };
        BookManager::instance().init();
        // Uploaded covers get their address from this host, so it has to be the fake storage of
        // this very case.
        ApiConfigs::save(QStringLiteral("pub_image_host"), m_upload->storage.baseUrl());
        // The default cover comes from the loopback storage too, so no download outlives a case.
        ServerHostConfig::updateResHost(m_upload->storage.baseUrl());
        // The test object outlives each row, so the records of the previous one are still in it.
        m_events.clear();
        m_refreshData.clear();
        // These three are the events a save may send; savedBookIsStoredAndAnnounced() checks which
        // of them come and in what order.
        for (const char* name : {"book_refresh_local", "book.submit", "book.rangechanged"}) {
            const QString event = QString::fromLatin1(name);
            // The name is captured by value because the loop variable is gone by the time an event
            // arrives.
            EventBus::eventBus().addListener(
                event,
                [this, event](const QVariant& data) {
                    m_events << event;
                    if (event == QLatin1String("book_refresh_local"))
                        m_refreshData = data.toList();
                },
                this);
        }
    }
    // Takes things down in the reverse direction: first the page, so that nothing new is
    // requested, then the downloads, then the session and database, and the fixture last. The book
    // service holds on to the fixture's server and therefore goes before it.
    void cleanup()
    {
        m_host.reset();
        // Covers still on their way would land in a cache that is gone.
        QTRY_COMPARE(m_upload->imageCache->downloadsInFlight(), 0);
        EventBus::eventBus().clear();
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
        m_db.reset();
        m_books.reset();
        m_upload.reset();
        // The "large" row of ownCoverFailures() lowers this process-wide limit. Resetting it here
        // also covers a row that stops at a failed check.
        QImageReader::setAllocationLimit(256);
    }

    // Day 1 is the default and is sent as an explicit null, other days as "m" and the number. The
    // bookid key appears only when an existing book is edited.
    void saveSendsTheForm_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new, day 1, blank cover") << false << 1 << "-"
                                                 << R"({"name":"Trip","cover":"-","range":null})";
        QTest::newRow("new, day 5") << false << 5 << "-"
                                    << R"({"name":"Trip","cover":"-","range":"m5"})";
        QTest::newRow("edit, day 28") << true << 28 << "-"
                                      << R"({"name":"Trip","cover":"-","range":"m28","bookid":4})";
        QTest::newRow("edit back to day 1")
            << true << 1 << "http://x/c.jpg"
            << R"({"name":"Trip","cover":"http://x/c.jpg","range":null,"bookid":4})";
    }
    // The stored book starts on day 15, so the rows for 28 and 1 show a real change. The day and
    // cover are set on the state directly, since their sheets have cases of their own.
    void saveSendsTheForm()
    {
        QFETCH(bool, editing);
        QFETCH(int, day);
        QFETCH(QString, cover);
        QFETCH(QString, expected);
        const Book book = ownBook(4, QStringLiteral("m15"));
        // The server must know book 4 before it can accept an edit of it.
        m_books->putBook(serverBook(book));
        BookSubmitPage* page = open(editing ? std::optional<Book>(book) : std::nullopt);
        QCOMPARE(page->state()->day(), editing ? 15 : 1);
        // The type can be picked only for a new book, so the editor of an existing one has no row
        // for it.
        QCOMPARE(page->typeRow() == nullptr, editing);
        // The blanks around the name must be gone in the form: "  Trip " is sent as "Trip".
        page->nameField()->setText(QStringLiteral("  Trip "));
        page->state()->setDay(day);
        page->state()->setCover(cover);
        QCOMPARE(page->dayText()->text(), BookSubmitPage::dayLabel(day));
        save(page);
        QTRY_COMPARE(sentForms().size(), 1);
        // Compares the whole object, so a surplus key fails as well, and a null range differs from
        // a missing one.
        QCOMPARE(sentForms().first(), QJsonDocument::fromJson(expected.toUtf8()).object());
        // Only a successful save leaves the page; the local lookup below has to wait for that.
        QTRY_VERIFY(navigator()->top() != page);
        // An edited book keeps its id, while a new one is stored under the id the test server gave
        // it.
        const qint64 id = editing ? 4 : 90'000'001;
        QVERIFY(BookDao().findByUserAndId(id, kUser).valueOr(std::nullopt).has_value());
    }

    void dayLabelHasTwoDigits()
    {
        QCOMPARE(BookSubmitPage::dayLabel(5), QStringLiteral("05") + S::date_prefix());
        QCOMPARE(BookSubmitPage::dayLabel(28), QStringLiteral("28") + S::date_prefix());
    }

    // Works on the state alone, without a page or a server. The same type is set on a new and on
    // an existing book, and only the form of the new one may carry it.
    void aChosenTypeGoesOnlyWithANewBook()
    {
        BookType type;
        type.type = 3;
        type.name = QStringLiteral("Travel");
        BookSubmitState fresh(std::nullopt);
        fresh.setType(type);
        QCOMPARE(fresh.buildForm(QStringLiteral("A")).toJson().value(QStringLiteral("type")).toInt(), 3);
        BookSubmitState edit(ownBook(9));
        edit.setType(type);
        QVERIFY(!edit.buildForm(QStringLiteral("A")).toJson().contains(QStringLiteral("type")));
        // A stored range other than "mN" opens on day 1.
        QCOMPARE(BookSubmitState(ownBook(9, QStringLiteral("y"))).day(), 1);
        // "m7" is read back as day 7, the reverse of what a save writes.
        QCOMPARE(BookSubmitState(ownBook(9, QStringLiteral("m7"))).day(), 7);
    }

    // An empty toast marks a name that is accepted. The limit is inclusive: 24 characters pass and
    // 25 are refused, while four blanks count as no name at all.
    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::newRow("blanks") << "    " << S::book_name_empty();
        QTest::newRow("25 stored") << QString(25, QLatin1Char('n')) << S::book_name_too_long();
        QTest::newRow("24") << QString(24, QLatin1Char('n')) << QString();
    }
    // The name comes in through the stored book because the field does not let anyone type 25
    // characters, so the check on saving could not be reached by keyboard.
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, toast);
        Book book = ownBook(4);
        book.name = name;
        m_books->putBook(serverBook(ownBook(4)));
        BookSubmitPage* page = open(book);
        // A stored name is shown whole, even past the typing limit.
        QCOMPARE(page->nameField()->text(), name);
        save(page);
        if (toast.isEmpty()) {
            QTRY_COMPARE(sentForms().size(), 1);
            return;
        }
        QTRY_COMPARE(m_upload->api.toasts.texts(), QStringList{toast});
        // The request would be sent asynchronously, so an empty list right after the toast would
        // prove little. The short wait gives a wrong request time to show up.
        QTest::qWait(50);
        QVERIFY(sentForms().isEmpty());
        // After a refusal the cursor is back in the name field, ready for the correction.
        QVERIFY(page->nameField()->lineEdit()->hasFocus());
    }

    // The limit holds for typed keys, not for text the page sets itself: 30 keys leave 24
    // characters, while a stored name of 26 is still shown whole.
    void typingStopsAt24()
    {
        BookSubmitPage* page = open(std::nullopt);
        QLineEdit* line = page->nameField()->lineEdit();
        line->setFocus();
        QTest::keyClicks(line, QString(30, QLatin1Char('a')));
        QCOMPARE(line->text().size(), 24);
        // A longer stored name can be shortened but not lengthened.
        Book book = ownBook(4);
        book.name = QString(26, QLatin1Char('b'));
        // Opens a new host, so both the page and its line edit have to be fetched again.
        page = open(book);
        line = page->nameField()->lineEdit();
        line->setFocus();
        // Moves the cursor to the end without selecting, so Backspace removes exactly one
        // character: 26 become 25. The "c" typed next is over the limit and is dropped.
        line->end(false);
        QTest::keyClick(line, Qt::Key_Backspace);
        QCOMPARE(line->text().size(), 25);
        QTest::keyClicks(line, QStringLiteral("c"));
        QCOMPARE(line->text().size(), 25);
    }

    // The book is stored with day 15. Every row refreshes the book lists, book.submit follows only
    // for the current book, and book.rangechanged only if that book's day differs from 15. The
    // last row changes the day too, but of a book that is not in use, and stays with the refresh.
    void savedBookIsStoredAndAnnounced_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<int>("day");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("current, range kept")
            << true << 15 << QStringList{"book_refresh_local", "book.submit"};
        QTest::newRow("current, range changed")
            << true << 3 << QStringList{"book_refresh_local", "book.submit", "book.rangechanged"};
        QTest::newRow("current, back to day 1")
            << true << 1 << QStringList{"book_refresh_local", "book.submit", "book.rangechanged"};
        QTest::newRow("another book") << false << 3 << QStringList{"book_refresh_local"};
    }
    void savedBookIsStoredAndAnnounced()
    {
        QFETCH(bool, current);
        QFETCH(int, day);
        QFETCH(QStringList, events);
        const Book book = ownBook(4, QStringLiteral("m15"));
        m_books->putBook(serverBook(book));
        // The local copy still has the old name, so finding "Renamed" in the database later proves
        // that the save wrote it.
        QVERIFY(BookDao().insertOrReplace(book).ok());
        if (current)
            QVERIFY(BookManager::instance().switchBook(book, false));
        BookSubmitPage* page = open(book);
        std::optional<Book> handed;
        // The callback hands over the saved book and doubles as the signal that the save is
        // through.
        page->setOnSaved([&handed](const Book& b) { handed = b; });
        page->nameField()->setText(QStringLiteral("Renamed"));
        page->state()->setDay(day);
        // Opening the page and switching the book may have sent events of their own; only those of
        // the save should be compared.
        m_events.clear();
        save(page);
        QTRY_VERIFY(handed.has_value());
        // Compared without waiting again: the events have to be out once the callback has been
        // seen.
        QCOMPARE(m_events, events);
        QCOMPARE(m_refreshData, QVariantList{1});
        QCOMPARE(handed->name, std::optional<QString>(QStringLiteral("Renamed")));
        // On day 1 both sides are an empty range, so going back to the default must clear the
        // "m15" and not keep it. The config itself has to be present even then.
        QCOMPARE(handed->config->range, BookConfig::buildRangeValue(day));
        const std::optional<Book> stored = BookDao().findByUserAndId(4, kUser).valueOr(std::nullopt);
        QVERIFY(stored);
        QCOMPARE(stored->name, std::optional<QString>(QStringLiteral("Renamed")));
        // The current book takes the new name only if it is the one edited; in the last row
        // another book is current and must keep its name.
        QCOMPARE(BookManager::instance().currentBook().name == QStringLiteral("Renamed"), current);
    }

    // Book 5 belongs to someone else and the user is merely a member, so the server turns the save
    // down. The page has to stay open with the typed name, and nothing may be announced.
    void refusedSaveKeepsTheForm()
    {
        const Book theirs(5, QStringLiteral("u-other"));
        m_books->putBook(serverBook(theirs));
        m_books->addMember(5, kUser);
        Book asMember = theirs;
        asMember.name = QStringLiteral("Theirs");
        BookSubmitPage* page = open(asMember);
        page->nameField()->setText(QStringLiteral("Mine"));
        save(page);
        QTRY_COMPARE(sentForms().size(), 1);
        // The request is recorded before its answer is handled, so the loading state has to end
        // first; the checks after it would otherwise look at a save still under way.
        QTRY_VERIFY(!page->state()->isLoading());
        QVERIFY(!page->saveButton()->isLoading());
        QCOMPARE(navigator()->top(), page);
        QCOMPARE(page->nameField()->text(), QStringLiteral("Mine"));
        QVERIFY(m_events.isEmpty());
        // The button works again.
        save(page);
        QTRY_COMPARE(sentForms().size(), 2);
    }

    // The session ends while the editor is already open, so the login check has to happen on
    // saving and not only on opening the page.
    void signedOutSendsNothing()
    {
        BookSubmitPage* page = open(std::nullopt);
        AccountManager::instance().resetForTest();
        page->nameField()->setText(QStringLiteral("Trip"));
        save(page);
        QTRY_COMPARE(m_upload->api.toasts.texts(), QStringList{S::login_check_not()});
        QVERIFY(sentForms().isEmpty());
    }

    // Runs the whole way from picking to preview: choose a picture, crop it, fetch a token,
    // upload, and set the cover to the new address. A second round then shows that nothing of the
    // first is reused.
    void ownCoverIsUploaded()
    {
        RecordingImageFilePicker picker;
        const QString folder = TestEnvironment::newFolder(QStringLiteral("cover"));
        const QString source = folder + QStringLiteral("/trip.png");
        // At 2:1 the picture is flatter than a screen but taller than the cover's 1080 x 435, and
        // larger than it both ways, so it has to be cropped and scaled down.
        QImage picture(2400, 1200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(source));
        picker.nextAnswer.paths = {source};
        BookSubmitPage* page = open(std::nullopt, {1280, 800});
        startTask(page->startChooseImage());
        CoverCropDialog* crop = nullptr;
        QTRY_VERIFY((crop = m_host->widget.findChild<CoverCropDialog*>()) != nullptr);
        QCOMPARE(crop->page()->wantedSize(), QSize(1080, 435));
        // The crop area exists only once the picture has been loaded; saving earlier would have
        // nothing to cut.
        QTRY_VERIFY(crop->page()->cropView()->area().has_value());
        crop->page()->saveButton()->click();
        QTRY_COMPARE(m_upload->storage.uploads().size(), 1);
        // The upload is recorded at the storage before the page has its answer, so the new cover
        // needs a wait of its own.
        QTRY_VERIFY(page->state()->cover() != Book::DEFAULT_COVER());

        QCOMPARE(m_upload->tokens.callCount(), 1);
        QCOMPARE(m_upload->tokens.calls().first().dt, QStringLiteral("2"));
        const QString key = m_upload->storage.uploads().first().key;
        // The key is 32 lowercase hex digits and has nothing of the file name "trip.png" in it.
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(key).hasMatch(), qPrintable(key));
        // The base address, the key and the style suffix are joined without separators; state and
        // preview must both show this exact text.
        const QString address = m_upload->storage.baseUrl() + key + QStringLiteral("!headimages");
        QCOMPARE(page->state()->cover(), address);
        QCOMPARE(page->preview()->cover(), std::optional<QString>(address));
        QImage uploaded;
        QVERIFY(uploaded.loadFromData(m_upload->storage.uploads().first().bytes));
        // One pixel of play each way, as the crop area is scaled and rounded.
        QVERIFY(qAbs(uploaded.width() - 1080) <= 1 && qAbs(uploaded.height() - 435) <= 1);
        // In the cache already: the preview shows it without asking the storage.
        QVERIFY(m_upload->imageCache->cachedFile(address).has_value());
        // Gives a download that should not happen time to reach the storage before its request
        // list is searched for the key.
        QTest::qWait(100);
        QVERIFY(!m_upload->storage.getPaths().join(QLatin1Char('|')).contains(key));
        // The crop went with the upload; the picked picture stays.
        QVERIFY(QFile::exists(source));
        // The first dialog has to be out of the way before the next one is opened.
        QTRY_VERIFY(!ModalOverlay::topOf(page));
        // A second upload asks for a token of its own.
        picker.nextAnswer.paths = {source};
        startTask(page->startChooseImage());
        // The closed dialog may still be among the children for a moment, so the search goes on
        // until it finds one that is open.
        QTRY_VERIFY((crop = m_host->widget.findChild<CoverCropDialog*>()) != nullptr && !crop->isClosed());
        QTRY_VERIFY(crop->page()->cropView()->area().has_value());
        crop->page()->saveButton()->click();
        QTRY_COMPARE(m_upload->storage.uploads().size(), 2);
        QCOMPARE(m_upload->tokens.callCount(), 2);
    }

    // The rows follow the order of the steps, each stopping one stage further: picking, decoding,
    // cropping, asking for a token, uploading.
    void ownCoverFailures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("picker cancelled") << "none";
        QTest::newRow("picker error") << "error";
        QTest::newRow("too large to decode") << "large";
        QTest::newRow("crop cancelled") << "cancel";
        QTest::newRow("token refused") << "token";
        QTest::newRow("storage refused") << "storage";
    }
    // Wherever the chain breaks, the result is the same: no overlay left, the old cover kept and
    // the picked file untouched. The rows differ only in the toast and in whether a token was
    // asked for.
    void ownCoverFailures()
    {
        QFETCH(QString, failure);
        RecordingImageFilePicker picker;
        const QString source =
            TestEnvironment::newFolder(QStringLiteral("coverfail")) + QStringLiteral("/trip.png");
        QImage picture(1200, 900, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(source));
        if (failure == QLatin1String("error"))
            picker.nextAnswer.error = QStringLiteral("no access");
        else if (failure != QLatin1String("none"))
            picker.nextAnswer.paths = {source};
        if (failure == QLatin1String("large"))
            QImageReader::setAllocationLimit(1); // 1 MiB: the 1200 x 900 picture needs about 4
        if (failure == QLatin1String("token"))
            m_upload->api.server.enqueueReply(QStringLiteral("common"), QStringLiteral("uploadtoken"),
                                              ServerReply::error(500, QStringLiteral("no")));
        if (failure == QLatin1String("storage"))
            m_upload->storage.failNextUploads(1);
        BookSubmitPage* page = open(std::nullopt);
        const QString before = page->state()->cover();
        startTask(page->startChooseImage());
        QTRY_COMPARE(picker.requests.size(), 1);
        // Only these rows get as far as the dialog; waiting for it in the others would run into
        // the timeout.
        const bool crops = failure == QLatin1String("cancel") || failure == QLatin1String("token") ||
                           failure == QLatin1String("storage");
        if (crops) {
            CoverCropDialog* crop = nullptr;
            QTRY_VERIFY((crop = m_host->widget.findChild<CoverCropDialog*>()) != nullptr);
            QTRY_VERIFY(crop->page()->cropView()->area().has_value());
            if (failure == QLatin1String("cancel"))
                crop->page()->cancel();
            else
                crop->page()->saveButton()->click();
        }
        QTRY_VERIFY(!ModalOverlay::topOf(page));
        QTest::qWait(50);
        // No dialog may open for a picture that cannot be decoded. In the other rows a closing one
        // may still be waiting for its deletion.
        QVERIFY(!m_host->widget.findChild<CoverCropDialog*>() || failure != QLatin1String("large"));
        QCOMPARE(page->state()->cover(), before);
        // A cancelled picker or crop is the user's own choice and stays silent; a failed pick and
        // an unreadable picture are reported with this message.
        QCOMPARE(m_upload->api.toasts.texts().contains(S::image_pick_failed()),
                 failure == QLatin1String("error") || failure == QLatin1String("large"));
        const int tokenAsks = m_upload->api.server.requestsTo(QStringLiteral("common/uploadtoken")).size();
        // The token is asked for after the crop is confirmed, so cancelling costs no request. A
        // refusal by the server or the storage is not retried with a second token.
        QCOMPARE(tokenAsks, failure == QLatin1String("token") || failure == QLatin1String("storage") ? 1 : 0);
        QVERIFY(QFile::exists(source));
    }

    // Every month has the days 1 to 28, so the chosen day never falls outside a short one. The
    // sheet opens on the day set before, and a tap takes effect at once, without a separate
    // confirmation.
    void daySheetOffersTheFirst28Days()
    {
        BookSubmitPage* page = open(std::nullopt);
        page->state()->setDay(5);
        page->startChooseDay();
        ChooseDateSheet* sheet = nullptr;
        QTRY_VERIFY((sheet = m_host->widget.findChild<ChooseDateSheet*>()) != nullptr);
        QCOMPARE(sheet->lastDay(), 28);
        QCOMPARE(sheet->selectedDay(), 5);
        sheet->tapDay(12);
        QCOMPARE(page->state()->day(), 12);
        QCOMPARE(page->dayText()->text(), BookSubmitPage::dayLabel(12));
        QTRY_VERIFY(!ModalOverlay::topOf(page));
    }
};

ZV_TEST_MAIN(TestBookSubmitPage)
#include "tst_book_submit_page.moc"
