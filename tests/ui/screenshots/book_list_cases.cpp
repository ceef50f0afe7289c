/*
 * Registers screenshot cases for the ledger list, its add and options sheets, and the choosers for
 * ledgers, types and covers. Before a page or sheet is made, a fixed user is signed in, sample
 * rows go into the local database and refresh marks are recorded, so the content comes from local
 * data. The callbacks then open what is to be pictured and wait for its content. On the desktop
 * the list is a dialog that the callback opens; otherwise the builder creates it as the hosted
 * page. The account, current ledger and column count are shared state, which a cleanup object
 * restores when the window goes.
 */
#include "core/kv.h"
#include "core/responsive.h"
#include "core/shared_functions.h"
#include "db/book_dao.h"
#include "db/book_type_dao.h"
#include "db/kv_dao.h"
#include "i18n/s.h"
#include "model/user.h"
#include "net/image/network_image_cache.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "ui/book/book_list_page.h"
#include "ui/book/book_list_presenter_impl.h"
#include "ui/book/choose_book_cover_sheet.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/list/book_grid_widget.h"
#include "ui/book/list/book_list_state.h"
#include "ui/book/type/choose_book_type_sheet.h"
#include "ui/kit/show_sheet.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("760001");

/// Signs out and goes back to the default ledger when the case's window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    ~SignOutWithWindow() override
    {
        // The column count goes back to one before the account is reset, while a user signed in by
        // the case is still in place, as it was when `hostList` saved the setting.
        KV::saveUserInt(QString::fromLatin1(BookListState::kColumnsKey), 1);
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
};

// Sets the fields in which the sample ledgers differ; the user is kUser for all of them. `visible`
// is 1 for a shown ledger and 0 for a hidden one.
Book bookOf(qint64 id, const QString& name, int visible, int members, const QString& cover, qint64 createtime)
{
    Book b(id, kUser);
    b.name = name;
    b.visible = visible;
    b.membercount = members;
    b.cover = cover;
    b.createtime = createtime;
    return b;
}

/// A plain cover picture: a tinted field with a lighter band.
QByteArray coverPicture(const QColor& tint)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(tint);
    QPainter painter(&image);
    // The band covers rows 110 to 149 of 180, leaving 30 rows of the tint below it. A factor of
    // 130 makes it 30 percent brighter than the tint.
    painter.fillRect(QRect(0, 110, 320, 40), tint.lighter(130));
    painter.end();
    QByteArray bytes;
    // The buffer writes into `bytes`, which is declared first and therefore outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Serves both as the trip ledger's cover and as the key of its picture in the image cache, so both
// uses need the same string.
const QString kTripCover = QStringLiteral("http://127.0.0.1:9/trip.png");

/// Three shown books and a hidden one, fetched "just now", so nothing asks a
/// server: one with the default cover (drawn by the program, as the default
/// picture is not to be had here), one plain, one with a picture of its own
/// (in the image cache, so it shows at once), and a plain hidden one.
void signInWithBooks(bool zh, int count = 3)
{
    AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("token"));
    QList<Book> books{
        bookOf(76001, zh ? QStringLiteral("日常账本") : QStringLiteral("Everyday"), 1, 1, QString(), 1),
        bookOf(76002, zh ? QStringLiteral("家庭共享账本") : QStringLiteral("Family shared ledger"), 1, 3,
               QStringLiteral("--"), 2),
        bookOf(76003, zh ? QStringLiteral("旅行 2026") : QStringLiteral("Trip 2026"), 1, 2, kTripCover, 3),
        bookOf(76004, zh ? QStringLiteral("旧账本") : QStringLiteral("Old ledger"), 0, 1, QStringLiteral("-"),
               4),
    };
    // Cached before a page exists, so the first request for the cover can already find it.
    NetworkImageCache::instance().putBytes(kTripCover, coverPicture(QColor(0xFF5B7DB1)));
    // Keeps the first `count` ledgers: 1 leaves just 76001, the default 3 drops the hidden 76004,
    // and 4 keeps it. The count must be at least 1, because the first ledger is made current
    // below.
    books = books.mid(0, count);
    BookDao().saveAll(books);
    // Both lists are marked, the shown one (1) and the hidden one (0), since callers may open
    // either.
    recordExpire(BookListPresenterImpl::refreshKey(1));
    recordExpire(BookListPresenterImpl::refreshKey(0));
    // Comes after the rows are saved, so the ledger made current, 76001, is already stored.
    BookManager::instance().switchBook(books.first(), false);
}

/// The list as the main window shows it: a dialog over the window on the
/// desktop (opened once the window shows), a page of its own otherwise.
std::unique_ptr<QWidget> hostList(int visible, int columns, const ScreenshotContext& context, int count = 3)
{
    signInWithBooks(context.language.startsWith(QLatin1String("zh")), count);
    // Saved once the user is signed in and before the page is created, so the list is built with
    // the wanted number of columns.
    KV::saveUserInt(QString::fromLatin1(BookListState::kColumnsKey), columns);
    std::unique_ptr<QWidget> window;
    if (Responsive::isDesktop(QSizeF(context.size))) {
        window = hostBackdrop(context);
        // The desktop page is made later, in `waitLoaded`, so the wanted visibility travels there
        // as a dynamic property of the window. Its presence also tells that callback that it has a
        // dialog to open.
        window->setProperty("bookListVisible", visible);
    } else {
        window = hostPage(BasePage::create<BookListPage>(visible));
    }
    new SignOutWithWindow(window.get());
    return window;
}

// Searches the whole window, so it finds the list both as the hosted page and inside a dialog. It
// returns null while the desktop dialog has not been opened.
BookListPage* pageOf(QWidget* window)
{
    return window->findChild<BookListPage*>();
}

void waitLoaded(QWidget* window, const ScreenshotContext&)
{
    const QVariant visible = window->property("bookListVisible");
    // A window without the property already holds the page, and the property reads as an invalid
    // value there, so this block is skipped. The second test keeps a repeated call from opening
    // another dialog.
    if (visible.isValid() && !pageOf(window)) {
        openSheet(hostTop(window),
                  [visible](QWidget*) { return BasePage::create<BookListPage>(visible.toInt()); },
                  {.showAsDialog = true});
        QTRY_VERIFY(pageOf(window));
    }
    BookListPage* page = pageOf(window);
    QVERIFY(page);
    QTRY_VERIFY(page->isContentShown());
    // The content counts as shown by now; the event loop runs for another 300 ms so that work
    // still queued can finish before the picture.
    QTest::qWait(300);
}

void openAddSheet(QWidget* window, const ScreenshotContext& context)
{
    // Has to come first: on the desktop the page used on the next line does not exist until this
    // call has opened it.
    waitLoaded(window, context);
    pageOf(window)->showAddOptionSheet();
    QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("bookAddOption2")));
}

void openOptions(QWidget* window, const ScreenshotContext& context)
{
    waitLoaded(window, context);
    pageOf(window)->showSettingSheet();
    // The sheet is recognised by the object name of one of its options, so the wait ends when that
    // option exists and not merely when the sheet was asked for.
    QTRY_VERIFY(window->findChild<QWidget*>(QStringLiteral("bookOptionHidden")));
}

std::unique_ptr<QWidget> buildChooserBackdrop(const ScreenshotContext& context)
{
    // A count of 4 stores the hidden ledger as well, which the ledger chooser needs for the total
    // it expects.
    signInWithBooks(context.language.startsWith(QLatin1String("zh")), 4);
    std::unique_ptr<QWidget> window = hostBackdrop(context);
    new SignOutWithWindow(window.get());
    return window;
}

void openBookChooser(QWidget* window, const ScreenshotContext&)
{
    openSheet(hostTop(window), [](QWidget*) -> QWidget* {
        ChooseBookSheet::Options options;
        options.title = S::title_choose_book();
        // With -1 the chooser lists shown and hidden ledgers alike, as the expected count of 5
        // includes the hidden 76004.
        options.visible = -1;
        // Differs from the current ledger, 76001, so the mark in the picture comes from this
        // option.
        options.selectedBookId = 76002;
        return BasePage::create<ChooseBookSheet>(std::move(options));
    });
    ChooseBookSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = window->findChild<ChooseBookSheet*>()) != nullptr);
    // The local default book and the four stored books.
    QTRY_COMPARE(sheet->itemCount(), 5);
}

void openTypeChooser(QWidget* window, const ScreenshotContext& context)
{
    const bool zh = context.language.startsWith(QLatin1String("zh"));
    QList<BookType> types;
    const QStringList names = zh ? QStringList{"日常账本", "旅行账本", "装修账本"}
                                 : QStringList{"Daily", "Travel", "Home Renovation"};
    const QStringList descs = zh ? QStringList{"记录日常收支", "一次旅行的花费", "装修的每一笔开销"}
                                 : QStringList{"Everyday spending and income", "The costs of one trip",
                                               "Every cost of a renovation"};
    // The list position becomes the type number, 0 to 2. The loop runs over the names, so there
    // must be a description for each name.
    for (int i = 0; i < names.size(); ++i) {
        BookType t;
        t.type = i;
        t.name = names.at(i);
        t.desc = descs.at(i);
        types << t;
    }
    // Rows and refresh mark are in place before the sheet is created, so it can fill itself from
    // the table.
    BookTypeDao().saveAll(types, true);
    recordExpire(QString::fromLatin1(ChooseBookTypeSheet::kRefreshKey));
    openSheet(hostTop(window), [](QWidget*) -> QWidget* {
        // The picture involves no choice, so the callback has nothing to do.
        return BasePage::create<ChooseBookTypeSheet>(S::title_book_select_type(), [](const BookType&) {});
    });
    ChooseBookTypeSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = window->findChild<ChooseBookTypeSheet*>()) != nullptr);
    QTRY_COMPARE(sheet->itemCount(), 3);
}

void openCoverChooser(QWidget* window, const ScreenshotContext&)
{
    KeyValue row;
    row.key = QString::fromLatin1(ChooseBookCoverSheet::kCoversKey);
    // The covers are in the image cache, drawn by the test: a cover that
    // came from the network would show whenever the reply happened to land.
    const QStringList urls{QStringLiteral("http://127.0.0.1:9/c1.png"),
                           QStringLiteral("http://127.0.0.1:9/c2.png"),
                           QStringLiteral("http://127.0.0.1:9/c3.png")};
    const QList<QColor> tints{QColor(0xFF7A9E7E), QColor(0xFFD9A05B), QColor(0xFF5B7DB1)};
    // Addresses and tints are paired by position, so both lists need the same length.
    for (int i = 0; i < urls.size(); ++i)
        NetworkImageCache::instance().putBytes(urls.at(i), coverPicture(tints.at(i)));
    // The addresses are kept as one compact JSON array in a single string value, stored under the
    // sheet's own key. Replacing the row keeps repeated runs from piling up entries.
    row.value =
        QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(urls)).toJson(QJsonDocument::Compact));
    KVDao().insertOrReplace(row);
    recordExpire(QString::fromLatin1(ChooseBookCoverSheet::kRefreshKey));
    openSheet(hostTop(window), [](QWidget*) -> QWidget* {
        return BasePage::create<ChooseBookCoverSheet>([](const QString&) {}, [] {});
    });
    ChooseBookCoverSheet* sheet = nullptr;
    QTRY_VERIFY((sheet = window->findChild<ChooseBookCoverSheet*>()) != nullptr);
    QTRY_COMPARE(sheet->itemCount(), 3);
}

// Unlike `hostList`, this makes no list page and leaves no property on the window, because
// `startList` opens the list itself.
std::unique_ptr<QWidget> buildStartBackdrop(const ScreenshotContext& context)
{
    signInWithBooks(context.language.startsWith(QLatin1String("zh")), 3);
    std::unique_ptr<QWidget> window = hostBackdrop(context);
    new SignOutWithWindow(window.get());
    return window;
}

/// As the main window opens it: a dialog on the desktop, a pushed page otherwise.
void startList(QWidget* window, const ScreenshotContext&)
{
    // The choice between dialog and page is left to the list's own entry point here, whereas
    // `hostList` and `waitLoaded` make that choice for the other cases.
    BookListPage::start(hostTop(window));
    BookListPage* page = nullptr;
    QTRY_VERIFY((page = window->findChild<BookListPage*>()) != nullptr);
    QTRY_VERIFY(page->isContentShown());
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("book_list"), [](const ScreenshotContext& c) { return hostList(1, 1, c); },
                    waitLoaded});
// One ledger in a grid of two columns shows a row that is not filled.
ZV_SCREENSHOT_CASE({QStringLiteral("book_list_one_book"),
                    [](const ScreenshotContext& c) { return hostList(1, 2, c, 1); },
                    waitLoaded,
                    {400}});
ZV_SCREENSHOT_CASE({QStringLiteral("book_list_two_columns"),
                    [](const ScreenshotContext& c) { return hostList(1, 2, c); },
                    waitLoaded,
                    {400}});
// Signed out the empty hidden list asks no server.
ZV_SCREENSHOT_CASE({QStringLiteral("book_list_hidden_empty"),
                    [](const ScreenshotContext& c) {
                        // The default count of 3 leaves out 76004, the one hidden sample, so the
                        // hidden list has no sample row to show. The account is reset after this
                        // call because `hostList` itself signs the user in.
                        std::unique_ptr<QWidget> window = hostList(0, 1, c);
                        AccountManager::instance().resetForTest();
                        return window;
                    },
                    waitLoaded});
ZV_SCREENSHOT_CASE({QStringLiteral("book_list_add_sheet"),
                    [](const ScreenshotContext& c) { return hostList(1, 1, c); }, openAddSheet});
ZV_SCREENSHOT_CASE({QStringLiteral("book_list_options"),
                    [](const ScreenshotContext& c) { return hostList(1, 1, c); }, openOptions});
ZV_SCREENSHOT_CASE({QStringLiteral("book_chooser"), buildChooserBackdrop, openBookChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("book_type_chooser"), buildChooserBackdrop, openTypeChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("book_cover_chooser"), buildChooserBackdrop, openCoverChooser});
ZV_SCREENSHOT_CASE({QStringLiteral("book_list_started"), buildStartBackdrop, startList});
