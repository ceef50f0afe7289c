/*
 * Registers screenshot cases for the ledger editor, cover cropping, the invite code sheet and the
 * page for joining a ledger. The builders sign in first, then make a page or a backdrop and tie a
 * cleanup object to its window, so the sign-in lasts as long as the window. Follow-up callbacks
 * open a dialog or sheet, or hand a result to the page's state, and wait until it is ready. The
 * invite code and the found ledger come from the cases themselves, not from a server.
 */
#include "i18n/s.h"
#include "model/user.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "screenshots/screenshot_host.h"
#include "screenshots/screenshot_registry.h"
#include "support/test_environment.h"
#include "ui/book/book_submit_page.h"
#include "ui/book/invite/book_invite_code_sheet.h"
#include "ui/book/join/join_book_page.h"
#include "ui/book/join/join_book_state.h"
#include "ui/book/submit/cover_crop_dialog.h"
#include "ui/imagecrop/crop_view.h"
#include "ui/imagecrop/image_crop_page.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/index_tips_list_sheet.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

using namespace zv;
using namespace zv::test;

namespace {

const QString kUser = QStringLiteral("840001");

/// Signs out when the case's window goes.
class SignOutWithWindow final : public QObject
{
public:
    explicit SignOutWithWindow(QObject* window) : QObject(window) {}
    ~SignOutWithWindow() override
    {
        // The account is reset first, so the book manager is initialised with nobody signed in.
        AccountManager::instance().resetForTest();
        BookManager::instance().init();
    }
};

bool isZh(const ScreenshotContext& context)
{
    return context.language.startsWith(QLatin1String("zh"));
}

void signIn()
{
    AccountManager::instance().onPreLogin(User(kUser), QStringLiteral("token"));
}

Book sampleBook(const ScreenshotContext& context)
{
    // Carries the same user id that `signIn` uses, so the ledger and the account belong together
    // in the edit and join cases.
    Book b(84001, kUser);
    b.name = isZh(context) ? QStringLiteral("家庭共享账本") : QStringLiteral("Family shared ledger");
    b.cover = QStringLiteral("-");
    b.membercount = 3;
    b.config = BookConfig(std::optional<QString>(QStringLiteral("m5")));
    return b;
}

std::unique_ptr<QWidget> hostEditor(const std::optional<Book>& book)
{
    // Sign-in comes before the page is created, so the editor is built with an account in place.
    // An empty `book` is passed by the new-ledger and crop cases, the sample ledger by the edit
    // case.
    signIn();
    std::unique_ptr<QWidget> window = hostPage(BasePage::create<BookSubmitPage>(book));
    new SignOutWithWindow(window.get());
    return window;
}

/// A picture to crop: a diagonal colour wash with a grid, so the frame shows.
QString samplePicture()
{
    // The crop dialog takes a path and not an image, so the picture has to be written to disk
    // first.
    const QString path =
        TestEnvironment::newFolder(QStringLiteral("crop-shot")) + QStringLiteral("/picture.png");
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient wash(0, 0, 1600, 1000);
    wash.setColorAt(0, QColor(0x2E7D32));
    wash.setColorAt(1, QColor(0x1565C0));
    painter.fillRect(image.rect(), wash);
    // The pen's alpha of 90 out of 255 lets the colour wash show through the grid.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 4));
    // Lines start at 0 and stop short of the far edge: 1600 / 100 gives 16 vertical lines and 1000
    // / 100 gives 10 horizontal ones.
    for (int x = 0; x < 1600; x += 100)
        painter.drawLine(x, 0, x, 1000);
    for (int y = 0; y < 1000; y += 100)
        painter.drawLine(0, y, 1600, y);
    // Painting is ended before saving, so the file is written from a finished image that no
    // painter still holds.
    painter.end();
    image.save(path);
    return path;
}

void openCrop(QWidget* window, const ScreenshotContext&)
{
    CoverCropDialog* dialog = CoverCropDialog::openOver(hostTop(window), samplePicture(), 1080, 435);
    QVERIFY(dialog);
    // The area is an optional that may still be empty when the dialog opens; waiting for a value
    // ensures that there is a crop frame to picture.
    QTRY_VERIFY(dialog->page()->cropView()->area().has_value());
}

std::unique_ptr<QWidget> buildBackdrop(const ScreenshotContext& context)
{
    signIn();
    std::unique_ptr<QWidget> window = hostBackdrop(context);
    new SignOutWithWindow(window.get());
    return window;
}

BookInviteCodeSheet* openInvite(QWidget* window)
{
    BookInviteCodeSheet::show(hostTop(window), 84001);
    BookInviteCodeSheet* sheet = nullptr;
    // On failure the QTRY macros leave the enclosing function with a bare return, which a function
    // returning a pointer cannot contain. The lambda returns nothing and so gives the macro a
    // place to return from; the phase check below is wrapped for the same reason.
    [&] { QTRY_VERIFY((sheet = window->findChild<BookInviteCodeSheet*>()) != nullptr); }();
    // No server answers here: the refusal arrives first.
    [&] { QTRY_COMPARE(sheet->phase(), BookInviteCodeSheet::Phase::Shown); }();
    return sheet;
}

std::unique_ptr<QWidget> hostJoin()
{
    signIn();
    std::unique_ptr<QWidget> window = hostPage(BasePage::create<JoinBookPage>());
    new SignOutWithWindow(window.get());
    return window;
}

} // namespace

ZV_SCREENSHOT_CASE({QStringLiteral("book_editor_new"),
                    [](const ScreenshotContext&) { return hostEditor(std::nullopt); }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_editor_edit"),
                    [](const ScreenshotContext& c) { return hostEditor(sampleBook(c)); }});
// Cropping is shown over an empty editor: `openCrop` makes its own picture and needs nothing from
// the ledger.
ZV_SCREENSHOT_CASE({QStringLiteral("book_cover_crop"),
                    [](const ScreenshotContext&) { return hostEditor(std::nullopt); }, openCrop});
ZV_SCREENSHOT_CASE({QStringLiteral("book_invite_code"), buildBackdrop,
                    [](QWidget* window, const ScreenshotContext&) {
                        // `openInvite` returns after the sheet has reached the Shown phase with
                        // the refusal, so the code set here does not race with that reply.
                        if (BookInviteCodeSheet* sheet = openInvite(window))
                            sheet->showCode(QStringLiteral("40718263"));
                    }});
// Stops where `openInvite` does, leaving the refusal on the sheet as the thing to picture.
ZV_SCREENSHOT_CASE({QStringLiteral("book_invite_code_error"), buildBackdrop,
                    [](QWidget* window, const ScreenshotContext&) { openInvite(window); }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_join_entry"), [](const ScreenshotContext&) { return hostJoin(); }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_join_found"), [](const ScreenshotContext&) { return hostJoin(); },
                    [](QWidget* window, const ScreenshotContext& c) {
                        auto* page = qobject_cast<JoinBookPage*>(hostTop(window));
                        QVERIFY(page);
                        // The ledger is given to the state directly together with its code, so no
                        // lookup is needed. The page may switch to it later than this call, hence
                        // the wait below.
                        page->state()->showFound(sampleBook(c), QStringLiteral("40718263"));
                        QTRY_VERIFY(page->isShowingBook());
                    }});
ZV_SCREENSHOT_CASE({QStringLiteral("book_join_guide"), [](const ScreenshotContext&) { return hostJoin(); },
                    [](QWidget* window, const ScreenshotContext&) {
                        auto* page = qobject_cast<JoinBookPage*>(hostTop(window));
                        QVERIFY(page);
                        page->showGuideSheet();
                        QTRY_VERIFY(window->findChild<IndexTipsListSheet*>());
                    }});
