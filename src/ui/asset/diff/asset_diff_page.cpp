/*
 * Builds a scrolling form above two fixed answer buttons and reports the user's answer once.
 * AssetDiffState holds the choices; the page shows them through rebuildRows, which must run after
 * any change to the category, the flags or the flag row's visibility. The constructor shows the
 * rows without a category, and initState loads the remembered one afterwards. Both answers end in
 * finish, which sets m_done, closes the page and calls the callback. Callbacks that can outlast
 * the page hold it through a QPointer and test that before use.
 */
#include "ui/asset/diff/asset_diff_page.h"

#include "core/format_money.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/asset/asset_form_opener.h"
#include "ui/asset/diff/asset_diff_hint_widget.h"
#include "ui/billflag/bill_flag_dialog.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/option/option_group.h"
#include "ui/kit/option/option_item.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_app_bar.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

QLabel* diffValueLabel(const QString& text, std::optional<QColor> color = std::nullopt)
{
    auto* label = new PlainLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (color) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, *color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

AssetDiffPage* AssetDiffPage::show(QWidget* context, OnResult onResult, double newBalance, double oldBalance)
{
    return openAssetForm<AssetDiffPage>(context, std::move(onResult), newBalance, oldBalance);
}

AssetDiffPage::AssetDiffPage(Key key, OnResult onResult, double newBalance, double oldBalance,
                             QWidget* parent)
    : BasePage(key, parent), m_state(newBalance, oldBalance), m_onResult(std::move(onResult))
{
    setObjectName(QStringLiteral("AssetDiffPage"));
    setAutoFillBackground(true);
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ZVAppBar::Params bar;
    bar.title = S::asset_money_diff_title();
    m_appBar = new ZVAppBar(bar, this);
    column->addWidget(m_appBar);

    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(16, 0, 16, 16);
    content->setSpacing(0);
    // The card is created only while the hint is still wanted, so m_hint stays null otherwise and
    // hint() can return null.
    if (m_state.hintShown()) {
        QPointer<AssetDiffPage> self(this);
        m_hint = new AssetDiffHintWidget(
            [self] {
                if (!self)
                    return;
                self->m_state.closeHint();
                if (self->m_hint)
                    self->m_hint->hide();
            },
            body);
        content->addWidget(m_hint);
    }
    content->addWidget(new OptionGroup(S::asset_money_diff_bill_group(), body));
    m_rowsBox = new QWidget(body);
    m_rows = new QVBoxLayout(m_rowsBox);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    content->addWidget(m_rowsBox);
    content->addSpacing(12);

    OptionEditItem::Options remark;
    remark.hintText = S::common_click_to_input();
    remark.lengthLimit = 500;
    remark.withClearButton = true;
    // The default remark names both balances: it wraps on a phone rather
    // than hiding either of them.
    remark.maxLine = 3;
    m_remark = new OptionEditItem(S::bill_remark_title(), remark, body);
    m_remark->setObjectName(QStringLiteral("assetDiffRemark"));
    // The remark is filled in once, from the two balances. Later row rebuilds leave this field
    // alone, so they don't overwrite what the user typed.
    m_remark->setText(m_state.defaultRemark());
    content->addWidget(m_remark);
    content->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    // The two answers are the page's only actions: they stay under the form,
    // in view however tall the hint and rows make it.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(16, 12, 16, 16);
    buttons->setSpacing(12);
    auto* no = new ZVSecondaryButton(
        S::asset_money_diff_no(), [this] { skipGenerate(); }, this);
    no->setObjectName(QStringLiteral("assetDiffNo"));
    buttons->addWidget(no, 1);
    auto* yes = new ProcessButton(
        S::asset_money_diff_yes(), [this] { generate(); }, this);
    yes->setObjectName(QStringLiteral("assetDiffYes"));
    buttons->addWidget(yes, 1);
    column->addLayout(buttons);
    // Runs last because it needs m_rowsBox and m_rows. No category is loaded yet, so that row
    // reads as not selected until initState's deferred load.
    rebuildRows();
}

// Takes over the returned bar as m_appBar, so the member keeps naming the bar in use after the
// swap.
void AssetDiffPage::useCloseButton()
{
    m_appBar = replaceWithClosingBar(this, m_appBar, S::asset_money_diff_title());
}

void AssetDiffPage::initState()
{
    QPointer<AssetDiffPage> self(this);
    // The zero timer puts the database and settings reads off until control is back in the event
    // loop, so they don't hold up the page's set-up.
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_state.loadInitData();
        self->rebuildRows();
    });
}

// Reads the text from the label on display. A key without a row, such as "flag" while that row is
// hidden, gives an empty string.
QString AssetDiffPage::rowText(const QString& row) const
{
    const QLabel* label = m_values.value(row);
    return label ? label->text() : QString();
}

// Throws away every row and builds them again from m_state. With a new balance of 75.25 and an old
// one of 50.00, the difference is 25.25 and the kind is 1, so the first two rows show 25.25 in the
// income colour and the income label.
void AssetDiffPage::rebuildRows()
{
    // takeAt hands over the layout item but not its widget, so each is freed separately. The
    // widget goes through deleteLater because a rebuild may start from an event that an old row is
    // still handling.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    // The map holds plain pointers to labels inside the rows just discarded, so it is emptied
    // before the new labels go in.
    m_values.clear();
    const ThemeData& theme = ThemeHelper::currentTheme();
    const int kind = m_state.billKind();
    MoneyFormatOptions plain;
    plain.decimals = 2;

    // Puts a value label in a row and files it under the key that rowText looks up. The difference
    // and type rows pass an empty onTap because both follow from the balances and are not chosen
    // here.
    auto add = [this](const QString& key, const QString& title, QLabel* value, std::function<void()> onTap) {
        value->setObjectName(QStringLiteral("assetDiffValue_") + key);
        OptionItem::Options options;
        options.onTap = std::move(onTap);
        auto* row = new OptionItem(title, value, options, m_rowsBox);
        row->setObjectName(QStringLiteral("assetDiffRow_") + key);
        m_rows->addWidget(row);
        m_values.insert(key, value);
    };
    add(QStringLiteral("diff"), S::asset_money_diff_bill_value(),
        diffValueLabel(formatMoney(m_state.difference(), plain), getBillColor(kind)), {});
    add(QStringLiteral("type"), S::str_type(), diffValueLabel(kind == 1 ? S::income() : S::spend()), {});
    const std::optional<Category>& category = m_state.category();
    QLabel* categoryValue =
        category ? diffValueLabel(m_state.book().value_or(Book::newDefaultBook()).name.value_or(QString()) +
                                  QLatin1Char('-') + category->name.value_or(QString()))
                 : diffValueLabel(S::common_not_select(), theme.hintColor);
    add(QStringLiteral("category"), S::category(), categoryValue, [this] { chooseCategory(); });
    // The flag row exists only while the state says so. Without a known flag bit, billFlagText
    // returns nothing and the row shows the "not selected" text in the hint colour.
    if (m_state.flagRowShown()) {
        const std::optional<QString> flagText = AssetDiffState::billFlagText(m_state.billFlags());
        add(QStringLiteral("flag"), S::bill_flag_title(),
            flagText ? diffValueLabel(*flagText) : diffValueLabel(S::common_not_select(), theme.hintColor),
            [this] { openBillFlagDialog(); });
    }
}

void AssetDiffPage::chooseCategory()
{
    // Book and kind are copied now, so the sheet's callbacks need not read them from a page that
    // may be gone by then.
    const Book book = m_state.book().value_or(Book::newDefaultBook());
    QPointer<AssetDiffPage> self(this);
    const int kind = m_state.billKind();
    openSheet(this, [self, book, kind](QWidget*) -> QWidget* {
        ChooseCategorySheetWidget::Options options;
        options.title = S::choose_category();
        options.bookId = book.bookid;
        options.kind = kind;
        options.depth = 2;
        options.bookSwitching = true;
        // onChoose has to close the sheet, but it is built before the sheet exists. The shared
        // QPointer breaks that circle: the callback holds it, it is filled after creation, and it
        // turns null if the sheet is destroyed.
        auto sheet = std::make_shared<QPointer<ChooseCategorySheetWidget>>();
        options.onChoose = [self, sheet, book](const Category& category,
                                               const std::optional<Book>& chosenBook) {
            // The sheet is closed before the page is tested, so it goes away even when the page no
            // longer exists.
            if (*sheet)
                closeSheet(*sheet);
            if (!self)
                return;
            // If the sheet reports no book, the category is stored with the book that was current
            // when the sheet opened.
            self->m_state.setCategory(category, chosenBook.value_or(book));
            self->rebuildRows();
        };
        *sheet = BasePage::create<ChooseCategorySheetWidget>(std::move(options));
        return sheet->data();
    });
}

void AssetDiffPage::openBillFlagDialog()
{
    QPointer<AssetDiffPage> self(this);
    openSheet(this, [self](QWidget*) -> QWidget* {
        if (!self)
            return nullptr;
        return new BillFlagDialog(
            self->m_state.billFlags(), self->m_state.billKind(), [self](bool on, int flags) {
                if (!self)
                    return;
                // Confirming without a change to the switch or the flags skips the rebuild.
                if (on == self->m_state.flagRowShown() && flags == self->m_state.billFlags())
                    return;
                self->m_state.setFlagRowShown(on);
                self->m_state.setBillFlags(flags);
                // The rebuild is queued so that it runs after the dialog's callback has returned.
                // With the page as context object, Qt drops the call if the page is destroyed
                // first.
                QMetaObject::invokeMethod(
                    self,
                    [self] {
                        if (self)
                            self->rebuildRows();
                    },
                    Qt::QueuedConnection);
            });
    });
}

void AssetDiffPage::generate()
{
    // Checked before confirm, which writes the category and flags to the user's settings, so a
    // second tap neither saves nor reports again.
    if (m_done)
        return;
    finish(m_state.confirm(m_remark->text()));
}

void AssetDiffPage::skipGenerate()
{
    if (m_done)
        return;
    QPointer<AssetDiffPage> self(this);
    DialogReactOptions options;
    options.confirmText = S::asset_money_diff_not_confirm_button();
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    // Only confirming the question finishes the page, and nullopt tells the host that no bill is
    // wanted.
    options.confirmCallback = [self] {
        if (self)
            self->finish(std::nullopt);
    };
    openDialogReact(this, S::common_tips(), S::asset_money_diff_not_confirm_msg(), std::move(options));
}

void AssetDiffPage::finish(const std::optional<AssetDiffParams>& params)
{
    m_done = true;
    // Closing may destroy the page, so the callback is copied beforehand and no member is touched
    // after maybePop. The host's callback therefore runs after the page has been asked to close.
    const OnResult onResult = m_onResult;
    PageNavigator::maybePop(this);
    if (onResult)
        onResult(params);
}

} // namespace zv
