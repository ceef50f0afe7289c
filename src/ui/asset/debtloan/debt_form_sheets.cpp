/*
 * Builds the frame and rows of the debt forms and opens the sheets behind those rows. A tap on a
 * value row first clears the keyboard focus, then opens a chooser, and the choice comes back
 * through the row's callback. The rows do not update themselves: the form stores the choice and
 * calls setValue to show it. Sheets can outlive the page that opened them, so the account and date
 * choosers watch both page and sheet through QPointer.
 */
#include "ui/asset/debtloan/debt_form_sheets.h"

#include "core/zv_money_formatter.h"
#include "i18n/s.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv::DebtFormSheets {

namespace {

constexpr int kDebtFormMaxWidth = 640;

} // namespace

// Only the frame is laid out here; the caller adds its rows to the returned layout, with the
// returned holder as their parent. The Save button sits outside the scroll area, so it stays in
// view however long the rows grow.
Frame buildFrame(QWidget* page, const QString& title, bool closeIcon, const QString& saveText,
                 std::function<void()> onSave)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    if (closeIcon)
        bar.closeIcon = KitIcon::Kind::Close;
    column->addWidget(AppTheme::buildAppBar(title, bar));

    auto* scroll = new QScrollArea(page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body follow the viewport's width, so the rows shrink with a narrow window. A
    // viewport 400 wide leaves the holder 376 after the two margins of 12; one 900 wide would
    // leave 876, but the holder stops at 640.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* outer = new QHBoxLayout(body);
    outer->setContentsMargins(12, 12, 12, 12);
    Frame frame;
    frame.holder = new QWidget(body);
    frame.holder->setMaximumWidth(kDebtFormMaxWidth);
    outer->addWidget(frame.holder, 1);
    frame.rows = new QVBoxLayout(frame.holder);
    frame.rows->setContentsMargins(0, 0, 0, 0);
    frame.rows->setSpacing(0);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(16, 8, 16, 16);
    frame.save = new ProcessButton(saveText, std::move(onSave), page);
    frame.save->setMaximumWidth(kDebtFormMaxWidth);
    bottom->addWidget(frame.save);
    column->addLayout(bottom);
    return frame;
}

OptionEditItem* buildMoneyItem(const QString& title, int limit, QWidget* parent, std::function<void()> onNext)
{
    OptionEditItem::Options options;
    options.hintText = ZVMoneyFormatter::getEmptyMoneyHint();
    options.isMoney = true;
    options.lengthLimit = limit;
    options.onFieldSubmitted = [onNext = std::move(onNext)](const QString&) {
        // Calling an empty std::function throws, so a form that passes no next step is checked for
        // here.
        if (onNext)
            onNext();
    };
    auto* item = new OptionEditItem(title, options, parent);
    item->setFocusTarget(item->field());
    return item;
}

OptionEditItem* buildRemarkItem(int limit, QWidget* parent, std::function<void()> onDone)
{
    OptionEditItem::Options options;
    options.hintText = S::common_click_to_input();
    options.lengthLimit = limit;
    options.onFieldSubmitted = [onDone = std::move(onDone)](const QString&) {
        if (onDone)
            onDone();
    };
    auto* item = new OptionEditItem(S::bill_remark_title(), options, parent);
    item->setFocusTarget(item->field());
    return item;
}

// The holder gets its own empty layout at once because refreshImageIndicator later takes it from
// the holder without checking it. The caller keeps the pointer written to indicatorHolder for
// those refreshes.
ListTileWithLongTrailing* buildImageRow(const QString& title, QWidget* parent, QWidget** indicatorHolder,
                                        std::function<void()> onTap)
{
    *indicatorHolder = new QWidget;
    auto* layout = new QHBoxLayout(*indicatorHolder);
    layout->setContentsMargins(0, 0, 0, 0);
    return new ListTileWithLongTrailing({.title = title,
                                         .trailingWidgets = {*indicatorHolder},
                                         .shape = buildOptionBgBottom(),
                                         .onTap = std::move(onTap)},
                                        parent);
}

ListTileWithLongTrailing* buildBookRow(QWidget* page, QWidget* parent, std::function<qint64()> currentBookId,
                                       std::function<void(const Book&)> onChosen)
{
    return new ListTileWithLongTrailing(
        {.title = S::title_which_book(),
         .trailingText = S::common_to_select(),
         .withDivider = true,
         .shape = buildOptionBgTop(),
         .onTap =
             [page, currentBookId = std::move(currentBookId), onChosen = std::move(onChosen)] {
                 hideSoftKeyboard(page);
                 // The callback is passed as a copy, not moved, because the row can be tapped
                 // again and needs it each time.
                 chooseBook(page, currentBookId(), onChosen);
             }},
        parent);
}

void keepTrailingVisible(ListTileWithLongTrailing* row)
{
    // A long hint wraps beside the chosen value rather than sending the
    // value under it.
    if (!row || !row->hintLabel())
        return;
    row->hintLabel()->setMaxLines(4);
}

ListTileWithLongTrailing* buildAccountRow(const QString& title, const QString& hint, QWidget* page,
                                          QWidget* parent,
                                          std::function<void(const std::optional<Asset>&)> onChosen)
{
    auto* row = new ListTileWithLongTrailing({.title = title,
                                              .hint = hint,
                                              .trailingText = S::common_to_select(),
                                              .withDivider = true,
                                              .onTap =
                                                  [page, onChosen = std::move(onChosen)] {
                                                      hideSoftKeyboard(page);
                                                      chooseAccount(page, onChosen);
                                                  }},
                                             parent);
    keepTrailingVisible(row);
    return row;
}

ListTileWithLongTrailing* buildDateRow(const QString& title, QWidget* page, QWidget* parent,
                                       std::function<DatePickerParams()> params,
                                       std::function<void(const QDateTime&)> onChosen)
{
    return new ListTileWithLongTrailing(
        {.title = title,
         .trailingText = S::common_to_select(),
         .shape = buildOptionBgBottom(),
         .onTap =
             [page, params = std::move(params), onChosen = std::move(onChosen)] {
                 hideSoftKeyboard(page);
                 chooseDate(page, params(), onChosen);
             }},
        parent);
}

// Replaces the whole indicator instead of updating it, so the image state and the open or closed
// mark are read afresh on each call. Does nothing until both the holder and the panel exist.
void refreshImageIndicator(QWidget* holder, const ImagePanelWidget* panel, QWidget* context)
{
    if (!holder || !panel)
        return;
    QLayout* layout = holder->layout();
    // takeAt hands the layout item to the caller, so the item is deleted here, while its widget is
    // a separate object that needs its own deletion. deleteLater waits for the event loop, so a
    // widget that is still handling an event is not destroyed under it.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    layout->addWidget(ImagePanelState::buildImageIndicator(context, panel->state(), !panel->isHidden()));
}

void hideSoftKeyboard(QWidget* page)
{
    // focusWidget can name the page itself, and isAncestorOf is false for that case, so only a
    // field inside the page loses the focus.
    if (QWidget* focused = page->focusWidget(); focused && page->isAncestorOf(focused))
        focused->clearFocus();
}

void setValue(ListTileWithLongTrailing* row, const QString& text, bool chosen)
{
    if (!row || !row->trailingLabel())
        return;
    // The theme is read on each call, so a row takes on the colours of a new theme only when its
    // value is set again.
    const ThemeData& theme = ThemeHelper::currentTheme();
    TextStyle style = theme.bodyMedium;
    style.color = chosen ? theme.scheme.secondary : theme.hintColor;
    row->trailingLabel()->setText(text);
    applyTextStyle(row->trailingLabel(), style);
}

// A null asset is a real answer here, the choice of no account, and reaches onChosen like any
// other. Leaving the sheet without choosing does not call onChosen, so the form keeps its account.
void chooseAccount(QWidget* context, std::function<void(const std::optional<Asset>&)> onChosen)
{
    QPointer<QWidget> self(context);
    openSheet(context, [self, onChosen = std::move(onChosen)](QWidget* sheet) -> QWidget* {
        ChooseAssetSheetWidget::Options options;
        options.canChooseNull = true;
        QPointer<QWidget> sheetRef(sheet);
        return BasePage::create<ChooseAssetSheetWidget>(
            [self, sheetRef, onChosen](const std::optional<Asset>& asset) {
                // The sheet may already be gone when the choice arrives, so it is closed only
                // while its pointer still holds.
                if (sheetRef)
                    closeSheet(sheetRef);
                if (self && onChosen)
                    onChosen(asset);
            },
            options);
    });
}

void chooseBook(QWidget* context, qint64 selectedBookId, std::function<void(const Book&)> onChosen)
{
    ChooseBookSheet::Options options;
    options.title = S::title_choose_book();
    options.selectedBookId = selectedBookId;
    ChooseBookSheet::openSingle(context, std::move(options), std::move(onChosen));
}

void chooseDate(QWidget* context, const DatePickerParams& params,
                std::function<void(const QDateTime&)> onChosen)
{
    QPointer<QWidget> self(context);
    SheetOptions options;
    options.enableDrag = false;
    // The parameters are captured by value because the argument may be a temporary, as it is when
    // buildDateRow passes the result of params(), and the picker must not depend on its lifetime.
    openSheet(
        context,
        [self, params, onChosen = std::move(onChosen)](QWidget* sheet) -> QWidget* {
            QPointer<QWidget> sheetRef(sheet);
            return new DatePickerWidget(
                params,
                [self, sheetRef, onChosen](const QDateTime& date) {
                    if (sheetRef)
                        closeSheet(sheetRef);
                    if (self && onChosen)
                        onChosen(date);
                },
                [sheetRef] {
                    // The picker's second callback closes the sheet without calling onChosen, so
                    // the form's date stays as it was.
                    if (sheetRef)
                        closeSheet(sheetRef);
                });
        },
        options);
}

} // namespace zv::DebtFormSheets
