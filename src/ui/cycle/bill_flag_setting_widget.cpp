/*
 * Shows a set of flag bits as a tag in a tappable row and lets a dialog in a sheet change them. A
 * tap opens the dialog with the current bits, and its confirmation comes back to
 * onDialogConfirmed(), which updates the tag first and then tells the form. m_flags is the state
 * behind the tag, so showFlags() has to follow each change of it.
 */
#include "ui/cycle/bill_flag_setting_widget.h"

#include "i18n/s.h"
#include "ui/billflag/bill_flag_dialog.h"
#include "ui/kit/display/arrow_indicator_right_widget.h"
#include "ui/kit/display/zv_label_widget.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/option/list_tile_with_long_trailing.h"
#include "ui/kit/show_sheet.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kFlagTagGap = 6;

} // namespace

BillFlagSettingWidget::BillFlagSettingWidget(std::optional<int> flags, int billType, OnChanged onChanged,
                                             QWidget* parent)
    : QWidget(parent), m_flags(flags.value_or(0)), m_billType(billType), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("BillFlagSettingWidget"));
    auto* trailing = new QWidget;
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(0);
    m_tag = new ZVLabelWidget(QString(), kFlagTagGap, true, trailing);
    m_tag->setObjectName(QStringLiteral("billFlagTag"));
    trailingRow->addWidget(m_tag, 0, Qt::AlignVCenter);
    trailingRow->addWidget(
        new ArrowIndicatorRightWidget(ArrowIndicatorRightWidget::kDefaultSize, std::nullopt, true, trailing),
        0, Qt::AlignVCenter);

    QPointer<BillFlagSettingWidget> self(this);
    m_tile = new ListTileWithLongTrailing({.title = S::bill_flag_title(),
                                           .trailingWidgets = {trailing},
                                           .onTap =
                                               [self] {
                                                   if (self)
                                                       self->openBillFlagDialog();
                                               }},
                                          this);
    m_tile->setObjectName(QStringLiteral("billFlagRow"));
    // The row's name stays whole; a long mark wraps within the rest.
    ElidedLabel* title = m_tile->titleLabel();
    // The title's full text width plus one spare pixel becomes its minimum, so the layout cannot
    // squeeze it into an ellipsis. It is measured here because the tile has already been given its
    // title.
    title->setMinimumWidth(title->fontMetrics().horizontalAdvance(title->text()) + 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_tile);
    showFlags();
}

QString BillFlagSettingWidget::tagText(int flags)
{
    // The two bits are tested separately, so other bits in the value have no effect on the text.
    const bool notCount = flags & BillFlagDialog::kNotCount;
    const bool notBudget = flags & BillFlagDialog::kNotBudget;
    // Has to come first, or a value with both bits would stop at the single "not count" text. Thus
    // 3 gives the shared text, 1 and 2 give their own, and 0 gives none.
    if (notCount && notBudget)
        return S::bill_flag_both();
    if (notCount)
        return S::bill_flag_not_count();
    if (notBudget)
        return S::bill_flag_not_budget();
    return {};
}

void BillFlagSettingWidget::showFlags()
{
    const QString text = tagText(m_flags);
    m_tag->setText(text);
    // Hidden and not merely blank, so that the layout gives the tag no room before the arrow.
    m_tag->setVisible(!text.isEmpty());
}

void BillFlagSettingWidget::openBillFlagDialog()
{
    QPointer<BillFlagSettingWidget> self(this);
    // Copied, so that building the dialog does not depend on the row; only the confirmation needs
    // the row, and it checks for it.
    const int flags = m_flags;
    const int billType = m_billType;
    openSheet(this, [self, flags, billType](QWidget*) -> QWidget* {
        return new BillFlagDialog(flags, billType, [self](bool flagOn, int newFlags) {
            if (self)
                self->onDialogConfirmed(flagOn, newFlags);
        });
    });
}

void BillFlagSettingWidget::onDialogConfirmed(bool flagOn, int flags)
{
    // Switched off, the dialog reports 0; the row keeps the bits it showed
    // and the form hides it.
    if (flagOn && flags != m_flags) {
        // With 1 shown, (true, 2) stores 2 and redraws the tag, while (true, 1) changes nothing
        // here and is still passed on below.
        m_flags = flags;
        showFlags();
    }
    // Last, and from a copy: the form may rebuild and drop this row from
    // inside the call.
    const OnChanged onChanged = m_onChanged;
    // The form gets the dialog's own values: after switching off it hears 0, although m_flags
    // still holds the earlier bits.
    if (onChanged)
        onChanged(flagOn, flags);
}

} // namespace zv
