/*
 * Collects the plan's name and credit card and hands them to the shared state. The card comes from
 * a chooser sheet, opened by a tap on its row or by Enter in the name field, and the row is
 * rebuilt to show it. `next` passes both values to `acceptStep0` and moves on only when that
 * returns no error.
 */
#include "ui/cycle/installment/submit/installment_submit_page0.h"

#include "core/toast.h"
#include "i18n/s.h"
#include "ui/asset/submit/choose_asset_sheet_widget.h"
#include "ui/cycle/installment/submit/installment_submit_state.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/option/option_edit_item.h"
#include "ui/kit/process_button.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

InstallmentSubmitPage0::InstallmentSubmitPage0(InstallmentSubmitState& state, OnNext onNext, QWidget* parent)
    : BaseInstallmentSubmitPage(state, parent), m_onNext(std::move(onNext))
{
    setObjectName(QStringLiteral("InstallmentSubmitPage0"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildPageIndicator(0, this));
    column->addSpacing(12);

    OptionEditItem::Options nameOptions;
    nameOptions.hintText = S::installment_title_hint();
    nameOptions.lengthLimit = 20;
    // Enter in the name field goes straight on to the card, the next value needed.
    nameOptions.onFieldSubmitted = [this](const QString&) { openAccountChooser(); };
    m_name = new OptionEditItem(S::installment_title(), nameOptions, this);
    m_name->setObjectName(QStringLiteral("installment_name"));
    m_name->setFocusTarget(m_name->lineEdit());
    column->addWidget(divideWidget(m_name));

    // The account row has a layout of its own, so a rebuilt row lands in the same place between
    // the name and the button.
    m_accountBox = new QVBoxLayout();
    column->addLayout(m_accountBox);
    rebuildAccountRow();

    column->addSpacing(24);
    m_next = new ProcessButton(
        S::common_next(), [this] { next(); }, this);
    m_next->setObjectName(QStringLiteral("installment_next"));
    auto* buttonBox = new QVBoxLayout();
    buttonBox->setContentsMargins(16, 0, 16, 0);
    buttonBox->addWidget(m_next);
    column->addLayout(buttonBox);
    column->addStretch(1);
}

void InstallmentSubmitPage0::rebuildAccountRow()
{
    // Null on the first call, from the constructor. Later the old row leaves the layout at once
    // but is deleted from the event loop, in case one of its handlers is still running.
    if (m_accountRow) {
        m_accountBox->removeWidget(m_accountRow);
        m_accountRow->deleteLater();
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    ListTileWithLongTrailing::Options row;
    row.title = S::installment_from_account();
    if (m_account) {
        row.trailingText = m_account->name;
        row.trailingTextStyle = TextStyle{theme.scheme.secondary, 15, QFont::Normal};
    } else {
        row.trailingText = S::common_to_select();
        row.trailingTextStyle = TextStyle{theme.hintColor, 15, QFont::Normal};
    }
    row.onTap = [this] { openAccountChooser(); };
    m_accountRow = new ListTileWithLongTrailing(std::move(row), this);
    m_accountRow->setObjectName(QStringLiteral("installment_account"));
    m_accountBox->addWidget(m_accountRow);
}

// Takes nullopt too, which brings back the "to select" prompt in the hint colour.
void InstallmentSubmitPage0::setAccount(const std::optional<Asset>& account)
{
    m_account = account;
    rebuildAccountRow();
}

void InstallmentSubmitPage0::openAccountChooser()
{
    // Takes the focus out of the name field before the sheet covers it.
    dropFocus();
    ChooseAssetSheetWidget::Options options;
    options.assetType = Asset::kTypeCredit;
    options.title = S::choose_asset_for_credit();
    options.emptyHint = S::no_credit_asset_hint();
    // The choice arrives later, when the step or the sheet may be gone, so both are held by
    // guarded pointers and tested separately.
    QPointer<InstallmentSubmitPage0> self(this);
    openSheet(this, [self, options](QWidget* sheet) {
        QPointer<QWidget> holder(sheet);
        return BasePage::create<ChooseAssetSheetWidget>(
            [self, holder](const std::optional<Asset>& asset) {
                if (holder)
                    closeSheet(holder);
                // A result without an asset leaves the card chosen before as it is.
                if (self && asset)
                    self->setAccount(asset);
            },
            options);
    });
}

// The name is checked here, so the focus can go back to its field; a missing card is left to
// `acceptStep0`, whose message is shown as it comes.
void InstallmentSubmitPage0::next()
{
    // Trimmed first, so a name of blanks counts as empty and the state gets the name without outer
    // blanks.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        toast(S::installment_name_required());
        m_name->lineEdit()->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (const std::optional<QString> error = m_state.acceptStep0(name, m_account)) {
        toast(*error);
        return;
    }
    // Comes last, as the callback replaces this step's view.
    if (m_onNext)
        m_onNext();
}

} // namespace zv
