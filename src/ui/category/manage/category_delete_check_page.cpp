/*
 * Builds the page that asks which category takes over the bills of one to be deleted, and runs the
 * deletion. The constructor lays out the fixed rows once and calls rebuild(), which refills the
 * parts that depend on the choice. A pick in the chooser sheet goes through choose() back to
 * rebuild(). The delete button leads through confirmDelete() and its code dialog to runDelete(),
 * the coroutine that calls the presenter. The sheet, the dialog and the call may finish after the
 * page is gone, so each holds it by QPointer.
 */
#include "ui/category/manage/category_delete_check_page.h"

#include "core/event_bus.h"
#include "i18n/s.h"
#include "net/catcher/start_task.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/category/manage/category_delete_lines.h"
#include "ui/kit/confirm_code_dialog.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/tips/line_spaced_label.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace zv {

namespace {

constexpr double kDeleteLineHeight = 1.8;

// Works on a copy of the theme's titleMedium style, so that only the colour differs from it.
QLabel* deleteCheckLabel(const QString& text, const QColor& color, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    TextStyle style = ThemeHelper::currentTheme().titleMedium;
    style.color = color;
    applyTextStyle(label, style);
    return label;
}

} // namespace

void CategoryDeleteCheckPage::registerPages()
{
    NamedPages::setBuilder(PageNames::kCategoryDeleteCheck, [](const QVariantMap& args) {
        // A count missing from the arguments becomes 0, and a missing category becomes a
        // default-constructed one.
        DeleteCategoryCheckResult result;
        result.count = args.value(QStringLiteral("count")).toInt();
        result.other = args.value(QStringLiteral("other")).toInt();
        return BasePage::create<CategoryDeleteCheckPage>(
            args.value(QStringLiteral("category")).value<Category>(), result);
    });
}

CategoryDeleteCheckPage::CategoryDeleteCheckPage(Key key, Category category, DeleteCategoryCheckResult result,
                                                 QWidget* parent)
    : BasePage(key, parent), m_category(std::move(category)), m_result(result)
{
    setObjectName(QStringLiteral("CategoryDeleteCheckPage"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ZVAppBar::Params params;
    params.title = S::category_delete_title();
    m_appBar = new ZVAppBar(params, this);
    layout->addWidget(m_appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget();
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(12, 12, 12, 12);
    body->setSpacing(0);

    auto* deletedRow = new TapSurface(content);
    deletedRow->setObjectName(QStringLiteral("deletedRow"));
    deletedRow->setCorners(buildOptionBgTop());
    deletedRow->setBottomLine(0.5);
    auto* deleted = new QHBoxLayout(deletedRow);
    deleted->setContentsMargins(12, 12, 12, 12);
    // Row titles wrap: on a phone the page keeps to the window's width.
    auto* deletedTitle = new PlainLabel(S::category_delete_category(), deletedRow);
    deletedTitle->setWordWrap(true);
    deleted->addWidget(deletedTitle, 1);
    auto* deletedName =
        deleteCheckLabel(m_category.name.value_or(QString()), theme.scheme.secondary, deletedRow);
    deletedName->setObjectName(QStringLiteral("deletedName"));
    deleted->addWidget(deletedName);
    body->addWidget(deletedRow);

    m_chooseRow = new TapSurface(content);
    m_chooseRow->setObjectName(QStringLiteral("chooseRow"));
    m_chooseRow->setCorners(buildOptionBgBottom());
    auto* choose = new QHBoxLayout(m_chooseRow);
    choose->setContentsMargins(12, 12, 12, 12);
    choose->setSpacing(8);
    auto* chooseTitle = new PlainLabel(S::category_delete_move_to_new_cate(), m_chooseRow);
    chooseTitle->setWordWrap(true);
    choose->addWidget(chooseTitle, 1);
    // Stays empty until rebuild() puts in the chosen name, the arrow and, when the bills change
    // book, the book's name.
    m_chooseRight = new QVBoxLayout();
    m_chooseRight->setSpacing(2);
    choose->addLayout(m_chooseRight, 1);
    m_chooseRow->setOnTap([this] { openChooser(); });
    body->addWidget(m_chooseRow);

    body->addSpacing(12);
    m_linesBox = new QVBoxLayout();
    m_linesBox->setSpacing(0);
    body->addLayout(m_linesBox);

    // The button is built once and kept. rebuild() shows or hides the box around it, so the margin
    // above the button comes and goes with it.
    m_buttonBox = new QWidget(content);
    auto* buttonLayout = new QVBoxLayout(m_buttonBox);
    buttonLayout->setContentsMargins(0, 24, 0, 0);
    ProcessButton::Options buttonOptions;
    buttonOptions.bgColor = theme.scheme.error;
    buttonOptions.textColor = theme.scheme.onError;
    m_delete = new ProcessButton(
        S::common_delete_confirm(), [this] { confirmDelete(); }, buttonOptions, m_buttonBox);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    // The text on the red is white in the light theme and black in the dark
    // one, a pair no colour mapping knows.
    new ThemeChangeWatcher(m_delete, [button = m_delete] {
        const ColorScheme& now = ThemeHelper::currentTheme().scheme;
        button->setColours(now.error, now.onError);
    });
    buttonLayout->addWidget(m_delete);
    body->addWidget(m_buttonBox);
    body->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);
    // Has to come after the layouts and the button box are created, since it fills the former and
    // toggles the latter.
    rebuild();
}

bool CategoryDeleteCheckPage::movesBook() const
{
    // Without a chosen book the bills count as staying where they are. For a category of book 7,
    // choosing book 7 gives false and book 9 gives true; a category without a book id is compared
    // as -1.
    return m_chosenBook && m_chosenBook->bookid != m_category.bookId.value_or(-1);
}

QStringList CategoryDeleteCheckPage::lines() const
{
    QStringList out;
    for (const LineSpacedLabel* line : m_lines)
        out << line->text();
    return out;
}

void CategoryDeleteCheckPage::rebuild()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    // The right side of the choosing row: the choice (and its book), the arrow.
    while (QLayoutItem* item = m_chooseRight->takeAt(0)) {
        // takeAt() hands over the layout item but not its widget, so both are freed here. The
        // widget is deleted from the event loop, in case one of its events is still being handled.
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The old label was just scheduled for deletion and a new one is made only when the bills
    // change book, so the pointer must not keep its old value.
    m_bookLine = nullptr;
    if (m_chosen) {
        m_chosenLabel =
            deleteCheckLabel(m_chosen->name.value_or(QString()), theme.scheme.secondary, m_chooseRow);
    } else {
        m_chosenLabel = deleteCheckLabel(S::common_not_select(), theme.hintColor, m_chooseRow);
    }
    m_chosenLabel->setObjectName(QStringLiteral("chosenName"));
    m_chosenLabel->setWordWrap(true);
    m_chosenLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* choice = new QWidget(m_chooseRow);
    auto* choiceRow = new QHBoxLayout(choice);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choiceRow->setSpacing(4);
    choiceRow->addWidget(m_chosenLabel, 1);
    choiceRow->addWidget(new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize,
                                                       m_chosen ? theme.scheme.secondary : theme.hintColor,
                                                       true, choice));
    m_chooseRight->addWidget(choice);
    if (movesBook()) {
        m_bookLine = new PlainLabel(S::repeattask_book() + S::common_colon() + m_chosenBook->name.value_or(QString()),
                                    m_chooseRow);
        m_bookLine->setObjectName(QStringLiteral("bookLine"));
        m_bookLine->setWordWrap(true);
        m_bookLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        applyTextStyle(m_bookLine, theme.bodySmall);
        m_chooseRight->addWidget(m_bookLine);
    }

    // A deleted label drops out of its layout by itself, so only the list of pointers needs
    // clearing by hand.
    for (LineSpacedLabel* line : std::as_const(m_lines))
        line->deleteLater();
    m_lines.clear();
    const bool moves = movesBook();
    // There are two lines, or three when the bills change book. Before a choice the new name is
    // none, which makes optionLine() use its wording without a target category.
    QStringList texts{CategoryDeleteLines::countLine(m_result.count, m_result.other),
                      CategoryDeleteLines::optionLine(m_result.count, m_result.other,
                                                      m_category.name.value_or(QString()),
                                                      m_chosen ? m_chosen->name : std::nullopt, moves)};
    if (moves)
        texts << CategoryDeleteLines::moveBookLine();
    for (const QString& text : texts) {
        auto* line = new LineSpacedLabel(text, kDeleteLineHeight, this);
        applyTextStyle(line, theme.bodySmall);
        m_linesBox->addWidget(line);
        m_lines << line;
    }
    // Nothing resets m_chosen to none, so the box stays visible after the first pick.
    m_buttonBox->setVisible(m_chosen.has_value());
}

void CategoryDeleteCheckPage::openChooser()
{
    QPointer<CategoryDeleteCheckPage> self(this);
    const Category deleted = m_category;
    openSheet(this, [self, deleted](QWidget*) -> QWidget* {
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_new_category();
        options.bookId = deleted.bookId.value_or(-1);
        options.kind = deleted.type;
        // The category being deleted cannot take over its own bills, so its id is excluded from
        // the sheet.
        options.excludedIds = {deleted.id.value_or(-1)};
        options.depth = 2;
        options.bookSwitching = true;
        // The callback has to close the sheet, yet it is part of the options the sheet is made
        // from. So it shares a pointer that starts out null and is filled once the sheet exists.
        // The QPointer inside turns null if the sheet is destroyed first, and it owns nothing, so
        // sheet and callback do not keep each other alive.
        auto sheet = std::make_shared<QPointer<ChooseCategorySheetWidget>>();
        options.onChoose = [self, sheet](const Category& category, const std::optional<Book>& book) {
            if (*sheet)
                closeSheet(*sheet);
            if (self)
                self->choose(category, book);
        };
        *sheet = BasePage::create<ChooseCategorySheetWidget>(std::move(options));
        return sheet->data();
    });
}

void CategoryDeleteCheckPage::choose(const Category& category, const std::optional<Book>& book)
{
    // Category and book are replaced together, so movesBook() does not compare the book of an
    // earlier pick.
    m_chosen = category;
    m_chosenBook = book;
    rebuild();
}

void CategoryDeleteCheckPage::confirmDelete()
{
    // This method is public and can be called while the button is hidden, so the choice is checked
    // here; runDelete() reads m_chosen without a check of its own.
    if (!m_chosen || m_deleting)
        return;
    QPointer<CategoryDeleteCheckPage> self(this);
    showConfirmCodeDialog(
        this,
        [self] {
            // Time passes while the user types the code, so the page and the running flag are
            // checked again.
            if (self && !self->m_deleting)
                startTask(self->runDelete());
        },
        S::category_delete_confirm_msg_prefix(), S::category_delete_title());
}

QCoro::Task<void> CategoryDeleteCheckPage::runDelete()
{
    // Raised before the first co_await, so a second confirmation during the wait finds it set.
    m_deleting = true;
    QPointer<CategoryDeleteCheckPage> self(this);
    QPointer<LoadingDialog> busy = showLoadingDialog(this);
    // Id and kind are copied out because the event below is sent even when the page, and its
    // members with it, is gone.
    const qint64 id = m_category.id.value_or(-1);
    const int kind = m_category.type;
    // Moved bills take the chosen book locally too, as they do on the server.
    const std::optional<qint64> newBook =
        m_chosenBook ? std::optional<qint64>(m_chosenBook->bookid) : std::nullopt;
    // The coroutine keeps its own presenter, since the page's member may be destroyed during the
    // wait.
    const ManagePresenter presenter = m_presenter;
    const bool deleted = co_await presenter.deleteCategory(id, m_chosen->id.value_or(-1), newBook);
    // The dialog may be gone or closed by now; otherwise it is closed whether or not the deletion
    // worked.
    if (busy && !busy->isClosed())
        busy->close();
    if (deleted)
        // The lists reload whether or not this page is still open.
        EventBus::eventBus().sendEvent(QStringLiteral("category.delete"), QVariantList{id, kind});
    else
        qDebug() << "category" << id << "not deleted";
    if (!self)
        co_return;
    // Lowered after a refusal too, so the user can confirm again with the same choice or another
    // one.
    m_deleting = false;
    if (deleted)
        PageNavigator::maybePop(this);
}

} // namespace zv
