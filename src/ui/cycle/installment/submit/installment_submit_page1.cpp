/*
 * Collects what the plan's bills carry: category, flags, remark and images. Choices made in sheets
 * are kept in members until `next` checks them and hands them to the shared state with the remark
 * and the image keys. The category and image rows show values fixed when they are built, so a
 * change of either value rebuilds its row. The images themselves are held by the panel, whose
 * state is asked for them at the end.
 */
#include "ui/cycle/installment/submit/installment_submit_page1.h"

#include "core/toast.h"
#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "ui/book/choose_book_sheet.h"
#include "ui/category/choose/choose_category_sheet_widget.h"
#include "ui/cycle/bill_flag_setting_widget.h"
#include "ui/cycle/installment/submit/installment_submit_state.h"
#include "ui/image/image_panel_state.h"
#include "ui/image/image_panel_widget.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zv {

InstallmentSubmitPage1::InstallmentSubmitPage1(InstallmentSubmitState& state, OnNext onNext, QWidget* parent)
    : BaseInstallmentSubmitPage(state, parent), m_onNext(std::move(onNext))
{
    setObjectName(QStringLiteral("InstallmentSubmitPage1"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    // Lets the form follow the width of the scroll area; with the horizontal bar off, a wider form
    // would be cut.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildPageIndicator(1, form));
    column->addSpacing(12);

    // A layout of its own keeps the category row's place above the flags when it is rebuilt.
    m_categoryBox = new QVBoxLayout();
    column->addLayout(m_categoryBox);
    rebuildCategoryRow();

    // With the switch off no row is made: `m_flagRow` stays null and `m_flag` stays 0, which is
    // then what `next` hands over.
    if (UserApiConfigs::isBillFlagOpen()) {
        QPointer<InstallmentSubmitPage1> self(this);
        m_flagRow = new BillFlagSettingWidget(
            0, 0,
            [self](bool, int flags) {
                // Only the flags are kept; the callback's bool is not used here.
                if (self)
                    self->m_flag = flags;
            },
            form);
        m_flagRow->setObjectName(QStringLiteral("installment_bill_flag"));
        column->addWidget(m_flagRow);
    }

    OptionEditItem::Options remarkOptions;
    remarkOptions.hintText = S::common_click_to_input();
    remarkOptions.lengthLimit = 100;
    remarkOptions.onFieldSubmitted = [this](const QString&) { dropFocus(); };
    m_remark = new OptionEditItem(S::bill_remark_title(), remarkOptions, form);
    m_remark->setObjectName(QStringLiteral("installment_remark"));
    m_remark->setFocusTarget(m_remark->lineEdit());
    // The remark is read from the state once, when the step is built, and can be edited freely
    // from there.
    m_remark->setText(m_state.initialRemark());
    column->addWidget(divideWidget(m_remark));

    // The panel is made before the image row, because `rebuildImageRow` reads its state, but joins
    // the layout after it, so it opens below the row.
    m_panel = new ImagePanelWidget(ImagePanelWidget::Params{}, form);
    m_panel->setObjectName(QStringLiteral("installment_images"));
    m_imageRowBox = new QVBoxLayout();
    column->addLayout(m_imageRowBox);
    rebuildImageRow();
    column->addWidget(m_panel);
    // Hidden to match `m_panelShown`, which starts out false.
    m_panel->setVisible(false);

    column->addSpacing(24);
    m_next = new ProcessButton(
        S::common_next(), [this] { next(); }, form);
    m_next->setObjectName(QStringLiteral("installment_next"));
    auto* buttonBox = new QVBoxLayout();
    buttonBox->setContentsMargins(16, 0, 16, 24);
    buttonBox->addWidget(m_next);
    column->addLayout(buttonBox);
    column->addStretch(1);
    scroll->setWidget(form);
    outer->addWidget(scroll);
}

void InstallmentSubmitPage1::rebuildCategoryRow()
{
    if (m_categoryRow) {
        m_categoryBox->removeWidget(m_categoryRow);
        m_categoryRow->deleteLater();
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    ListTileWithLongTrailing::Options row;
    row.title = S::installment_bill_type();
    if (m_category) {
        // A category may have no name; the row then shows an empty value, still in the chosen
        // colour.
        row.trailingText = m_category->name.value_or(QString());
        row.trailingTextStyle = TextStyle{theme.scheme.secondary, 15, QFont::Normal};
    } else {
        row.trailingText = S::common_to_select();
        row.trailingTextStyle = TextStyle{theme.hintColor, 15, QFont::Normal};
    }
    row.onTap = [this] { openCategoryChooser(); };
    m_categoryRow = new ListTileWithLongTrailing(std::move(row), this);
    m_categoryRow->setObjectName(QStringLiteral("installment_category"));
    m_categoryBox->addWidget(divideWidget(m_categoryRow));
}

void InstallmentSubmitPage1::rebuildImageRow()
{
    if (m_imageRow) {
        m_imageRowBox->removeWidget(m_imageRow);
        m_imageRow->deleteLater();
    }
    ListTileWithLongTrailing::Options row;
    row.title = S::bill_image_title();
    // The indicator is built from the current `m_panelShown`, which is why `toggleImagePanel`
    // flips the flag before it rebuilds the row.
    row.trailingWidgets = {ImagePanelState::buildImageIndicator(this, m_panel->state(), m_panelShown)};
    row.onTap = [this] { toggleImagePanel(); };
    auto* tile = new ListTileWithLongTrailing(std::move(row), this);
    tile->setObjectName(QStringLiteral("installment_image_row"));
    m_imageRow = tile;
    m_imageRowBox->addWidget(m_imageRow);
}

void InstallmentSubmitPage1::setCategory(const Category& category)
{
    m_category = category;
    rebuildCategoryRow();
}

// Runs two sheets in turn: choosing a book closes the first and opens the second, limited to that
// book's spending categories. Nothing is stored until a category is picked, so leaving either
// sheet early keeps the former choice.
void InstallmentSubmitPage1::openCategoryChooser()
{
    dropFocus();
    QPointer<InstallmentSubmitPage1> self(this);
    openSheet(this, [self](QWidget* sheet) {
        QPointer<QWidget> holder(sheet);
        ChooseBookSheet::Options options;
        options.title = S::title_choose_book();
        options.visible = -1;
        options.selectedBookId = -2;
        options.onChoose = [self, holder](const Book& book) {
            if (holder)
                closeSheet(holder);
            // The second sheet is opened from this step, so without the step the chain ends here.
            if (!self)
                return;
            ChooseCategorySheetWidget::Options cats;
            cats.bookId = book.bookid;
            cats.kind = Category::kTypeSpend;
            cats.depth = 2;
            // The book has just been chosen, so the category sheet does not offer to change it.
            cats.bookSwitching = false;
            cats.title = S::choose_category();
            // `mutable` because `onChoose` is set on the captured copy of the options: it needs
            // the sheet to close, which is known only in here.
            openSheet(self, [self, cats](QWidget* catSheet) mutable {
                QPointer<QWidget> catHolder(catSheet);
                cats.onChoose = [self, catHolder](const Category& category, const std::optional<Book>&) {
                    if (catHolder)
                        closeSheet(catHolder);
                    if (self)
                        self->setCategory(category);
                };
                return BasePage::create<ChooseCategorySheetWidget>(cats);
            });
        };
        return BasePage::create<ChooseBookSheet>(options);
    });
}

void InstallmentSubmitPage1::toggleImagePanel()
{
    dropFocus();
    m_panelShown = !m_panelShown;
    m_panel->setVisible(m_panelShown);
    rebuildImageRow();
}

// Checks in the order category, images, then the state's own rules, and reports just the first
// problem. A failed check changes nothing, so the user can correct it and press again.
void InstallmentSubmitPage1::next()
{
    if (!m_category) {
        toast(S::installment_category_required());
        return;
    }
    ImagePanelState* images = m_panel ? m_panel->state() : nullptr;
    // The keys are collected right below, so the step waits until the images are ready.
    if (images && !images->isImagePrepared()) {
        toast(S::bill_image_is_uploading());
        return;
    }
    // Having no keys is no error: a missing panel state or a nullopt becomes an empty list.
    const QStringList keys = images ? images->getImageKeys().value_or(QStringList()) : QStringList();
    if (const std::optional<QString> error =
            m_state.acceptStep1(m_category, m_remark->text(), keys, m_flag)) {
        toast(*error);
        return;
    }
    // Last, since the callback swaps this view for the next step's.
    if (m_onNext)
        m_onNext();
}

} // namespace zv
