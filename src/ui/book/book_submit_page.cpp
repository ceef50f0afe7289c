/*
 * Builds the form for creating or editing one book and connects its rows to the sheets that change
 * it. The cover, type and day choosers write into `BookSubmitState`; its `changed` signal runs
 * `refresh()`, which copies the state back into the labels, the preview and the save button. The
 * name is the exception: it stays in its edit field and is read only when `onSave()` runs. Sheets,
 * dialogs and coroutines can outlast the page, so their callbacks hold it in a `QPointer` and test
 * it before touching the state.
 */
#include "ui/book/book_submit_page.h"

#include "core/date_utils.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "model/billlist/home_page_data_list.h"
#include "model/filter/date_filter.h"
#include "net/account_manager.h"
#include "net/book_manager.h"
#include "net/catcher/start_task.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/book/choose_book_cover_sheet.h"
#include "ui/book/submit/book_submit_state.h"
#include "ui/book/submit/cover_crop_dialog.h"
#include "ui/book/type/choose_book_type_sheet.h"
#include "ui/home/frames/main_header_widget.h"
#include "ui/image/image_file_picker.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/permission_helper.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/loading_dialog.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/picker/zv_month_picker.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zelvik_dialog.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kMaxFormWidth = 640;

/// Sample figures under the preview: what the home header would show.
std::shared_ptr<const HomePageDataList> sampleTotals()
{
    auto list = std::make_shared<HomePageDataList>(DateFilter());
    // The inner list is tested first, so data without one goes out with no sample figures instead
    // of being dereferenced.
    if (list->list) {
        list->list->stat.addPureSpend(2000);
        list->list->stat.addPureIncome(3000);
    }
    return list;
}

/// Calls `onTap` on a left click released over the watched widget.
class TapFilter final : public QObject
{
public:
    // The watched widget becomes the filter's parent, so the filter goes away with it and a caller
    // may drop the pointer from `new`.
    TapFilter(QWidget* watched, std::function<void()> onTap) : QObject(watched), m_onTap(std::move(onTap))
    {
        watched->installEventFilter(this);
        watched->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* widget = static_cast<QWidget*>(watched);
            // The position is relative to the watched widget, and Qt sends the release to the
            // widget that was pressed. Dragging off before letting go therefore fails the `rect()`
            // test and cancels the tap.
            if (mouse->button() == Qt::LeftButton && widget->rect().contains(mouse->position().toPoint())) {
                m_onTap();
                // Returning true ends the event here, so the widget's own release handler does not
                // run for a tap.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onTap;
};

/// The row's value colour; a style sheet, since the theme's sheet would win over a palette.
void setTextColor(QLabel* label, const QColor& color)
{
    // `HexArgb` keeps the alpha of a translucent theme colour: black at half opacity is written as
    // "#80000000", where the default format would drop it to solid black.
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name(QColor::HexArgb)));
}

// Returns the box for the row's trailing side and passes the text label back through `label`, so
// that `refresh()` can rewrite it later. The label belongs to the box; the box itself has no
// parent until the row takes it.
QWidget* trailingText(QLabel** label, const QString& name)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto* text = new PlainLabel(QString(), box);
    text->setObjectName(name);
    row->addWidget(text);
    row->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, box));
    *label = text;
    return box;
}

} // namespace

BookSubmitPage::BookSubmitPage(Key key, std::optional<Book> editBook, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("BookSubmitPage"));
    // Created before the widgets, because the title, the type row and the first values are all
    // read from it. The page is its parent, so both end together.
    m_state = new BookSubmitState(std::move(editBook), this);
    const bool isNew = m_state->isNew();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(AppTheme::buildAppBar(isNew ? S::title_book_new() : S::title_book_edit(),
                                            {.closeIcon = KitIcon::Kind::Close}));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("bookSubmitScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* rows = new QVBoxLayout(body);
    rows->setContentsMargins(0, 0, 0, 16);
    rows->setSpacing(0);

    auto* previewBox = new QWidget(body);
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(16, 0, 16, 12);
    m_preview = new MainHeaderWidget(sampleTotals(), m_state->cover(), true, previewBox);
    m_preview->setObjectName(QStringLiteral("bookCoverPreview"));
    // The preview opens the same chooser as the cover row below it.
    new TapFilter(m_preview, [this] { startChooseCover(); });
    previewLayout->addWidget(m_preview);
    rows->addWidget(previewBox);

    auto* chevron =
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true);
    m_coverRow = new OptionItem(
        S::book_item_cover(), chevron,
        {.subTitle = S::book_item_cover_hint(), .onTap = [this] { startChooseCover(); }}, body);
    m_coverRow->setObjectName(QStringLiteral("bookCoverRow"));
    rows->addWidget(m_coverRow);

    // When editing, this row is not built and `m_typeRow` and `m_typeText` stay null, which is why
    // `refresh()` tests the label first.
    if (isNew) {
        m_typeRow = new OptionItem(S::str_type(), trailingText(&m_typeText, QStringLiteral("bookTypeText")),
                                   {.onTap = [this] { startChooseType(); }}, body);
        m_typeRow->setObjectName(QStringLiteral("bookTypeRow"));
        rows->addWidget(m_typeRow);
    }

    OptionEditItem::Options nameOptions;
    nameOptions.hintText = S::common_click_to_input();
    m_name = new OptionEditItem(S::common_name(), nameOptions, body);
    m_name->setObjectName(QStringLiteral("bookNameField"));
    m_name->setFocusTarget(m_name->field());
    if (m_state->editBook())
        m_name->setText(m_state->editBook()->name.value_or(QString()));
    if (QLineEdit* line = m_name->lineEdit()) {
        // Typing stops at 24; a longer name from the server stays whole until
        // the user shortens it (a save refuses it until then).
        auto accepted = std::make_shared<QString>(line->text());
        // `textEdited` reports only the user's edits, so the `setText()` below does not call this
        // again. An edit is undone when it is both over the limit and longer than the last
        // accepted text. From a stored name of 30 characters, deleting one is accepted at 29, and
        // typing one more is then refused.
        connect(line, &QLineEdit::textEdited, line, [line, accepted](const QString& text) {
            if (text.size() > BookSubmitState::kMaxNameLength && text.size() > accepted->size()) {
                // `setText()` sends the cursor to the end, so its old place is worked out first by
                // taking off the refused growth. With 24 characters accepted and one typed at
                // position 5, the cursor stands at 6 and the text has 25, which gives 6 - 1 = 5.
                const int cursor = line->cursorPosition() - int(text.size() - accepted->size());
                line->setText(*accepted);
                line->setCursorPosition(std::max(0, cursor));
                return;
            }
            *accepted = text;
        });
    }
    rows->addWidget(m_name);

    m_dayRow =
        new OptionItem(S::book_range_title(), trailingText(&m_dayText, QStringLiteral("bookDayText")),
                       {.subTitle = S::book_range_hint(), .onTap = [this] { startChooseDay(); }}, body);
    m_dayRow->setObjectName(QStringLiteral("bookDayRow"));
    rows->addWidget(m_dayRow);

    auto* buttonBox = new QWidget(body);
    auto* buttonLayout = new QVBoxLayout(buttonBox);
    buttonLayout->setContentsMargins(16, 24, 16, 0);
    // The button takes a plain callback, so the save coroutine is handed to `startTask()` rather
    // than awaited.
    m_save = new ProcessButton(
        S::common_save(), [this] { startTask(onSave()); }, buttonBox);
    m_save->setObjectName(QStringLiteral("bookSaveButton"));
    buttonLayout->addWidget(m_save);
    rows->addWidget(buttonBox);
    rows->addStretch(1);

    // On a wide window the form keeps a readable width, centred.
    body->setMaximumWidth(kMaxFormWidth);
    // The scroll area stretches its widget to the viewport, so the width limit has to sit on an
    // inner widget. A layout centres a widget that may not fill its cell: in a viewport 1000 wide,
    // the form takes 640 and leaves 180 on each side.
    auto* centre = new QWidget;
    auto* centreRow = new QHBoxLayout(centre);
    centreRow->setContentsMargins(0, 0, 0, 0);
    centreRow->addWidget(body);
    m_scroll->setWidget(centre);
    column->addWidget(m_scroll, 1);
    setMinimumSize(320, 360);

    connect(m_state, &BookSubmitState::changed, this, [this] { refresh(); });
    // The first fill comes last, since `refresh()` uses the day label, the preview and the save
    // button without testing them.
    refresh();
}

const std::optional<Book>& BookSubmitPage::editBook() const
{
    return m_state->editBook();
}

// Rewrites everything that mirrors the state, whichever value changed. The name field is left out,
// so a change elsewhere never overwrites what the user is typing.
void BookSubmitPage::refresh()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (m_typeText) {
        const std::optional<BookType>& type = m_state->type();
        const bool chosen = type.has_value();
        // A chosen type without a name shows as empty text; the prompt to select appears only
        // while there is no type at all.
        m_typeText->setText(chosen ? type->name.value_or(QString()) : S::common_to_select());
        setTextColor(m_typeText, chosen ? theme.scheme.secondary : theme.hintColor);
    }
    m_dayText->setText(dayLabel(m_state->day()));
    setTextColor(m_dayText, theme.scheme.secondary);
    // The whole form is refreshed at once, so a preview that already has the right cover is left
    // alone.
    if (m_preview->cover() != m_state->cover())
        m_preview->setCover(m_state->cover());
    m_save->setLoading(m_state->isLoading());
}

QString BookSubmitPage::dayLabel(int day)
{
    return twoDigits(day) + S::date_prefix();
}

void BookSubmitPage::startChooseCover()
{
    QPointer<BookSubmitPage> self(this);
    // The sheet's content is built in this callback, which receives the sheet that a choice has to
    // close. Both the page and the sheet are held weakly, because either may be gone when a cover
    // is tapped.
    openSheet(this, [self](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> sheetPtr(sheet);
        return BasePage::create<ChooseBookCoverSheet>(
            [self, sheetPtr](const QString& cover) {
                if (sheetPtr)
                    closeSheet(sheetPtr);
                if (self)
                    self->m_state->setCover(cover);
            },
            [self] {
                // No `closeSheet()` is needed on this path: `ChooseBookCoverSheet::onUpload()`
                // closes the chooser before it calls this.
                if (self)
                    startTask(self->startChooseImage());
            });
    });
}

void BookSubmitPage::startChooseType()
{
    // The name field lets go of the keyboard while the sheet is up.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    QPointer<BookSubmitPage> self(this);
    openSheet(this, [self](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> sheetPtr(sheet);
        return BasePage::create<ChooseBookTypeSheet>(S::title_book_select_type(),
                                                     [self, sheetPtr](const BookType& type) {
                                                         if (sheetPtr)
                                                             closeSheet(sheetPtr);
                                                         if (self)
                                                             self->m_state->setType(type);
                                                     });
    });
}

void BookSubmitPage::startChooseDay()
{
    QPointer<BookSubmitPage> self(this);
    // Read before the sheet opens, so the builder needs no access to the page to mark the current
    // day.
    const int selected = m_state->day();
    openSheet(this, [self, selected](QWidget* sheet) -> QWidget* {
        QPointer<QWidget> sheetPtr(sheet);
        auto* days = new ChooseDateSheet(
            [self, sheetPtr](int day) {
                if (sheetPtr)
                    closeSheet(sheetPtr);
                if (self)
                    self->m_state->setDay(day);
            },
            S::book_range_title(), selected, BookSubmitState::kLastStartDay);
        days->setObjectName(QStringLiteral("bookDaySheet"));
        return days;
    });
}

QCoro::Task<void> BookSubmitPage::startChooseImage()
{
    // Taken before the first suspension. The page may be destroyed during any `co_await` below,
    // and its members may be used afterwards only if this is still set.
    QPointer<BookSubmitPage> self(this);
    // An uploaded picture belongs to an account.
    if (!AccountManager::instance().checkLogin())
        co_return;
    const FilePickResult picked = co_await ImageFilePicker::instance().pickFiles(
        this, QStringLiteral("images"), ImagePanelState::kImageExtensions);
    if (!self)
        co_return;
    // An error is reported before the empty list is looked at; no paths and no error just ends the
    // flow without a message.
    if (picked.error) {
        onNoImagePermission(picked.error);
        co_return;
    }
    if (picked.paths.isEmpty())
        co_return;
    const QString path = picked.paths.first();
    // Refused from its header alone: a picture too large to decode never reaches the crop page.
    if (!BookSubmitState::isPictureReadable(path)) {
        onNoImagePermission();
        co_return;
    }
    // Stays up through both the crop and the upload, and is closed at the end whether the crop was
    // given up, the upload failed or the cover was set.
    QPointer<LoadingDialog> loading(showLoadingDialog(this));
    const std::optional<QString> cropped = co_await CoverCropDialog::crop(
        this, path, BookSubmitState::kCoverWidth, BookSubmitState::kCoverHeight);
    if (cropped) {
        // `uploadCover()` is called without a state object, so the upload can finish after the
        // page has gone; only storing the address needs the page.
        const std::optional<QString> address = co_await BookSubmitState::uploadCover(*cropped);
        if (self && address)
            self->m_state->setCover(*address);
    }
    // The dialog may have been closed or deleted during the awaits, so both are tested before
    // closing it.
    if (loading && !loading->isClosed())
        loading->close();
}

QCoro::Task<void> BookSubmitPage::onSave()
{
    // A second press while a save is running is ignored, so one form is not sent twice.
    if (m_state->isLoading())
        co_return;
    const QString name = m_name->text().trimmed();
    // A refused name only moves the focus to its field. The flow still goes on to `save()`, and an
    // empty result from there is what keeps the editor open.
    if (BookSubmitState::checkName(name) != BookSubmitState::NameCheck::Ok)
        m_name->field()->setFocus(Qt::OtherFocusReason);
    QPointer<BookSubmitPage> self(this);
    const std::optional<Book> saved = co_await m_state->save(name);
    if (!self || !saved)
        co_return;
    // The book is read from the state after the save has finished, and the callback is skipped
    // when the state holds none. It runs before the page is popped.
    if (m_onSaved && m_state->editBook())
        m_onSaved(*m_state->editBook());
    PageNavigator::maybePop(this);
}

void BookSubmitPage::show(QWidget* context, const std::optional<Book>& editBook,
                          std::function<void(const Book&)> onSaved)
{
    if (!context)
        return;
    // Measured on the whole window, because the context may be a small widget inside it.
    if (Responsive::isDesktop(context->window()->size())) {
        // The page is created when the sheet asks for its content, so the lambda keeps its own
        // copies of the book and the callback.
        openSheet(context, [editBook, onSaved](QWidget*) {
            auto* page = BasePage::create<BookSubmitPage>(editBook);
            page->setOnSaved(onSaved);
            return page;
        });
        return;
    }
    auto* page = BasePage::create<BookSubmitPage>(editBook);
    page->setOnSaved(std::move(onSaved));
    gotoPage(context, page);
}

void BookSubmitPage::install()
{
    // The current book is looked up each time the editor opens, not when the hook is installed, so
    // switching books needs no second `install()`.
    ZVMonthPicker::setOpenBookEditor(
        [](QWidget* host) { show(host, BookManager::instance().currentBook()); });
}

} // namespace zv
