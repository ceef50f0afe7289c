#include "ui/asset/debtloan/debt_form_sheets.h"

#include "i18n/s.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/picker/date_picker_widget.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QPointer>

namespace zv::DebtFormSheets {

void setValue(ListTileWithLongTrailing* row, const QString& text, bool chosen)
{
    if (!row || !row->trailingLabel())
        return;
    const ThemeData& theme = ThemeHelper::currentTheme();
    TextStyle style = theme.bodyMedium;
    style.color = chosen ? theme.scheme.secondary : theme.hintColor;
    row->trailingLabel()->setText(text);
    applyTextStyle(row->trailingLabel(), style);
}

void chooseAccount(QWidget* context, std::function<void(const std::optional<Asset>&)> onChosen)
{
    QPointer<QWidget> self(context);
    openSheet(context, [self, onChosen = std::move(onChosen)](QWidget* sheet) -> QWidget* {
        ChooseAssetSheetWidget::Options options;
        options.canChooseNull = true;
        QPointer<QWidget> sheetRef(sheet);
        return BasePage::create<ChooseAssetSheetWidget>(
            [self, sheetRef, onChosen](const std::optional<Asset>& asset) {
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
    QPointer<QWidget> self(context);
    openSheet(context, [self, selectedBookId, onChosen = std::move(onChosen)](QWidget* sheet) -> QWidget* {
        ChooseBookSheet::Options options;
        options.title = S::title_choose_book();
        options.selectedBookId = selectedBookId;
        QPointer<QWidget> sheetRef(sheet);
        options.onChoose = [self, sheetRef, onChosen](const Book& book) {
            if (sheetRef)
                closeSheet(sheetRef);
            if (self && onChosen)
                onChosen(book);
        };
        return BasePage::create<ChooseBookSheet>(std::move(options));
    });
}

void chooseDate(QWidget* context, const DatePickerParams& params,
                std::function<void(const QDateTime&)> onChosen)
{
    QPointer<QWidget> self(context);
    SheetOptions options;
    options.enableDrag = false;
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
                    if (sheetRef)
                        closeSheet(sheetRef);
                });
        },
        options);
}

} // namespace zv::DebtFormSheets
