/*
 * Runs the journey's steps around books, members, files and budgets, mostly on the state objects
 * and presenters behind the pages, with widgets where a sheet has to be shown. A step typically
 * creates the state it needs, runs its coroutines to their end, and answers with what the state
 * then holds; a refusal or a wait that runs out throws `StepFailed`. The states are local to their
 * step, so steps are linked only by stored data, the current book in `BookManager`, and the ids,
 * codes and paths the journey passes on.
 */
#include "book_steps.h"

#include "device_steps.h"

#include "core/core_hooks.h"
#include "db/book_dao.h"
#include "model/book_member.h"
#include "model/budget/budget_set_v2.h"
#include "model/budget/user_budget.h"
#include "model/filter/date_filter.h"
#include "model/import_pack.h"
#include "model/import_platform.h"
#include "net/book_manager.h"
#include "support/recording_image_file_picker.h"
#include "support/recording_save_file_dialog.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/book/invite/book_invite_code_sheet.h"
#include "ui/book/join/join_book_state.h"
#include "ui/book/list/book_list_state.h"
#include "ui/book/member/book_member_presenter_impl.h"
#include "ui/book/member/book_member_view.h"
#include "ui/book/submit/book_submit_state.h"
#include "ui/budget/budget_manage_state.h"
#include "ui/export/export_page_state.h"
#include "ui/home/budget/home_budget_figures.h"
#include "ui/home/budget/home_budget_loader.h"
#include "ui/import/import_page_state.h"
#include "ui/import/import_preview_state.h"
#include "ui/kit/base_page.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QTest>

namespace zv::test {

namespace {

// Blocks in a local event loop until the coroutine has ended, so replies and timers still arrive
// meanwhile. The overload below serves tasks without a result.
template <class T> T run(QCoro::Task<T>&& task)
{
    return QCoro::waitFor(std::move(task));
}

void run(QCoro::Task<void>&& task)
{
    QCoro::waitFor(std::move(task));
}

// A book without a name is listed with an empty one, not left out.
QJsonArray bookNames(const QList<Book>& books)
{
    QJsonArray list;
    for (const Book& b : books)
        list << QJsonObject{{"id", b.bookid}, {"name", b.name.value_or(QString())}};
    return list;
}

/// The books a chooser made with those options lists once it has loaded.
QJsonArray chooserBooks(ChooseBookSheet::Options options)
{
    std::unique_ptr<ChooseBookSheet> sheet(BasePage::create<ChooseBookSheet>(std::move(options)));
    sheet->resize(400, 700);
    sheet->show();
    waitLoaded(*sheet);
    return bookNames(sheet->items());
}

// Stands in for the member page: it keeps the list the presenter delivers, since the result of
// `getMembers` tells only whether the call worked.
class MemberList final : public QObject, public BookMemberView
{
public:
    void onGetMembers(const QList<BookMember>& got) override { members = got; }
    QList<BookMember> members;
};

} // namespace

QString BookSteps::signedInUser()
{
    const QString uid = CoreHooks::userId();
    if (uid.isEmpty())
        throw StepFailed(QStringLiteral("nobody is signed in"));
    return uid;
}

// The default book is built here and not looked up; any other id must be in the table for the
// signed-in user. A failed query and a missing row both end in `StepFailed`.
Book BookSteps::deviceBook(qint64 id)
{
    if (id == Book::kDefaultBookId)
        return Book::newDefaultBook();
    const std::optional<Book> book = BookDao().findByUserAndId(id, signedInUser()).valueOr(std::nullopt);
    if (!book)
        throw StepFailed(QStringLiteral("no book %1 on the device").arg(id));
    return *book;
}

// The book editor's save of a new book.
QJsonObject BookSteps::newBook(const QJsonObject& step)
{
    // Without a book to edit, the state starts a new one.
    BookSubmitState editor(std::nullopt);
    const std::optional<Book> saved = run(editor.save(step.value(QStringLiteral("name")).toString()));
    if (!saved)
        throw StepFailed(QStringLiteral("the book was not saved"));
    return {{"id", saved->bookid}};
}

// What each place that chooses a book offers: the book list page, and the
// choosers of the bill editor, the search, the export and the import.
QJsonObject BookSteps::bookLists(const QJsonObject&)
{
    BookListState page(1);
    run(page.refresh(false));
    // The choosers differ in their options only: the editor's has the current book selected and
    // keeps the default visibilities, the search's takes several books, and the export and the
    // import share one set.
    ChooseBookSheet::Options editor;
    editor.selectedBookId = BookManager::instance().getCurrentBookId();
    ChooseBookSheet::Options search;
    search.allVisibilities = true;
    search.multiple = true;
    ChooseBookSheet::Options exportOrImport;
    exportOrImport.allVisibilities = true;
    ExportPageState exportPage;
    exportPage.startUp();
    // A braced list is evaluated from left to right, so the choosers are shown and read one after
    // another, each gone before the next is made.
    return {{"book_page", bookNames(page.books())},
            {"editor", chooserBooks(editor)},
            {"search", chooserBooks(search)},
            {"export", chooserBooks(exportOrImport)},
            {"export_offers_choice", exportPage.hasSeveralBooks()}};
}

// A book chosen in the book sheet becomes the current one.
QJsonObject BookSteps::switchBook(const QJsonObject& step)
{
    // The lookup comes first, so an unknown id throws while the current book is still unchanged.
    const Book book = deviceBook(step.value(QStringLiteral("book")).toInteger());
    BookManager::instance().switchBook(book, false);
    // Both values are read back from the manager instead of from `book`, so the answer shows
    // whether the switch took hold.
    return {{"current", BookManager::instance().getCurrentBookId()},
            {"name", BookManager::instance().currentBook().name.value_or(QString())}};
}

// The owner's invitation sheet: the code it shows.
QJsonObject BookSteps::inviteCode(QWidget* context, const QJsonObject& step)
{
    BookInviteCodeSheet::show(context, step.value(QStringLiteral("book")).toInteger());
    BookInviteCodeSheet* sheet = nullptr;
    // The sheet is searched for anew at each check, and finding it is not enough: its phase must
    // say that the code is shown.
    const bool shown = QTest::qWaitFor(
        [&] {
            sheet = context->window()->findChild<BookInviteCodeSheet*>();
            return sheet && sheet->phase() == BookInviteCodeSheet::Phase::Shown;
        },
        10000);
    // The order matters: after a wait that ran out `sheet` may be null, and testing `shown` first
    // keeps it from being used.
    if (!shown || !sheet->code())
        throw StepFailed(QStringLiteral("no invitation code shown"));
    return {{"code", *sheet->code()}};
}

// The join page: the code looked up, the book shown, then joined.
QJsonObject BookSteps::join(const QJsonObject& step)
{
    JoinBookState page;
    // The lookup must succeed before `join`, which takes no code and works on the book found here.
    if (!run(page.lookUp(step.value(QStringLiteral("code")).toString())) || !page.foundBook())
        throw StepFailed(QStringLiteral("the code found no book"));
    // Copied before joining, so the answer does not depend on what `join` leaves in the state.
    const Book found = *page.foundBook();
    if (!run(page.join()))
        throw StepFailed(QStringLiteral("the book was not joined"));
    return {{"id", found.bookid}, {"name", found.name.value_or(QString())}};
}

// The member list of the book's detail page.
QJsonObject BookSteps::members(const QJsonObject& step)
{
    // The one object is passed both as the view and as a QObject. It is declared first, so it
    // outlives the presenter that points to it.
    MemberList view;
    BookMemberPresenterImpl presenter(&view, &view);
    if (!run(presenter.getMembers(signedInUser(), step.value(QStringLiteral("book")).toInteger())))
        throw StepFailed(QStringLiteral("the members were not listed"));
    QJsonArray names;
    for (const BookMember& m : view.members)
        names << m.name.value_or(QString());
    return {{"members", names}};
}

// The export page: a book chosen, the file written where the user saves it.
QJsonObject BookSteps::exportBook(QWidget* context, const QJsonObject& step)
{
    // Nothing hands this object to the page: it answers the save dialog by being there, so it must
    // stay in scope until `startExport` has ended.
    RecordingSaveFileDialog dialog;
    dialog.nextChoice.path = step.value(QStringLiteral("path")).toString();
    ExportPageState page;
    page.startUp();
    // The book is set after `startUp`, so the step's choice is the one that stands when the export
    // begins.
    page.setBook(deviceBook(step.value(QStringLiteral("book")).toInteger()));
    run(page.startExport(context));
    // `startExport` returns nothing, so a result path is the sign that a file was written.
    if (!page.resultPath())
        throw StepFailed(QStringLiteral("nothing was exported"));
    return {{"path", *page.resultPath()}, {"count", page.resultCount()}};
}

// The import page with the application's own file, its preview and the
// confirmation; the confirmed bills come with the sync that follows.
QJsonObject BookSteps::importFile(QWidget* context, const QJsonObject& step)
{
    // As with the export's dialog, the picker only has to exist while `chooseFile` runs; it
    // answers with the step's path.
    RecordingImageFilePicker picker;
    picker.nextAnswer.paths = QStringList{step.value(QStringLiteral("path")).toString()};
    ImportPageState page;
    run(page.chooseFile(context));
    ImportPlatform own;
    own.id = 1;
    own.name = QStringLiteral("Zelvik");
    page.setPlatform(own);
    page.setBook(deviceBook(step.value(QStringLiteral("book")).toInteger()));
    // The parsed file comes only through the `submitted` signal, so the connection must be made
    // before `startImport`. If the signal never comes, `pack` stays empty and the step fails.
    std::optional<ImportPack> pack;
    QObject::connect(&page, &ImportPageState::submitted, &page, [&pack](const ImportPack& p) { pack = p; });
    run(page.startImport());
    if (!pack)
        throw StepFailed(QStringLiteral("the file was not read"));
    QJsonArray skipped;
    for (const ImportPack::SkippedRow& row : pack->skipped)
        skipped << QJsonObject{{"row", row.row}, {"reason", row.reason}, {"text", row.text}};
    ImportPreviewState preview(pack);
    bool confirmed = false;
    // The confirmation too is told by a signal, so this is connected before `confirmResult` runs.
    QObject::connect(&preview, &ImportPreviewState::confirmed, &preview, [&confirmed] { confirmed = true; });
    run(preview.confirmResult(true));
    if (!confirmed)
        throw StepFailed(QStringLiteral("the import was not confirmed"));
    // Both values describe the file as it was parsed, not what is stored on the device at this
    // point.
    return {{"count", pack->count}, {"skipped", skipped}};
}

// The budget page sets the month's total budget and shows its use; the
// home budget card shows the same month from the table and from the service.
QJsonObject BookSteps::budget(const QJsonObject& step)
{
    const double limit = step.value(QStringLiteral("limit")).toDouble();
    // A missing limit reads as 0, so a step without one skips the saving and only reads the
    // figures.
    if (limit > 0) {
        BudgetManageState page(std::nullopt);
        run(page.doRefresh());
        // `startSave` is reached only if the limit was accepted. It only begins the save, so the
        // wait below holds until `isSaving` falls.
        if (!page.setFullLimit(limit) || !page.startSave())
            throw StepFailed(QStringLiteral("the budget was not saved"));
        if (!QTest::qWaitFor([&page] { return !page.isSaving(); }, 10000))
            throw StepFailed(QStringLiteral("the budget kept saving"));
    }
    // A fresh state reads the budget again, so the answer does not repeat what the saving page
    // still held.
    BudgetManageState page(std::nullopt);
    run(page.doRefresh());
    const std::optional<UserBudget> shown = page.set().getFullBudget();
    const DateFilter month = DateFilter::newMonthFilter();
    // The table is read before the service is asked, so `card_used` cannot already show the
    // service's answer.
    const std::shared_ptr<BudgetSetV2> card = HomeBudgetLoader::loadFromDB(month);
    const std::shared_ptr<BudgetSetV2> cardFromService = run(HomeBudgetLoader::loadFromAPI(month));
    // A missing set or a set without a total budget gives a JSON null, which keeps "no budget"
    // apart from a budget with 0 used.
    const auto usedOf = [](const std::shared_ptr<BudgetSetV2>& set) {
        const std::optional<UserBudget> full = set ? set->getFullBudget() : std::nullopt;
        return full ? QJsonValue(HomeBudgetFigures::usedOfTotal(*full)) : QJsonValue();
    };
    QJsonObject answer{{"page_used", shown ? QJsonValue(HomeBudgetFigures::usedOfTotal(*shown)) : QJsonValue()},
                       {"page_limit", shown ? QJsonValue(shown->money) : QJsonValue()},
                       {"card_used", usedOf(card)},
                       {"card_used_after_service", usedOf(cardFromService)}};
    // Without a total budget this key is left out altogether, while the keys above are present
    // with null.
    if (card && card->getFullBudget()) {
        const PhoneBudgetFigures phone = HomeBudgetFigures::phone(*card, month, std::nullopt, 0);
        answer.insert(QStringLiteral("card_left_text"), phone.leftTextPlain);
    }
    return answer;
}

} // namespace zv::test
