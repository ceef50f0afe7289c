/*
 * Switches a panel between an embedded finish form and two option rows, following a shared
 * selection. The selection's `changed` signal leads to `refresh`, which picks the content by
 * whether a reimbursed bill is among the chosen ones. Switching sends the former content to
 * `deleteLater` and clears its pointer, so form and options are not held together. The options are
 * hidden while the form is open as a sheet and shown again when it closes.
 */
#include "ui/baoxiao/baoxiao_action_panel.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/baoxiao/baoxiao_finish_sheet.h"
#include "ui/baoxiao/select_bill_notifier.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/sheet/sheet_option_colored_item_widget.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

BoxiaoFinishSheet* BaoxiaoActionPanel::finishSheet() const
{
    return m_finish;
}

BaoxiaoActionPanel::BaoxiaoActionPanel(std::shared_ptr<SelectBillNotifier> selection, std::function<void()> onCancel,
                                       QWidget* parent)
    : QWidget(parent), m_selection(std::move(selection)), m_onCancel(std::move(onCancel))
{
    setObjectName(QStringLiteral("BaoxiaoActionPanel"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 8, 0, 0);
    m_layout->setSpacing(0);
    connect(m_selection.get(), &SelectBillNotifier::changed, this, &BaoxiaoActionPanel::refresh);
    // The panel starts with the form whatever the selection holds; the options can first appear on
    // a later `refresh`.
    showFinish();
}

void BaoxiaoActionPanel::refresh()
{
    // An emptied selection keeps the content while the panel slides out.
    if (m_selection->isEmpty())
        return;
    if (m_selection->hasReimbursed())
        showOptions();
    else
        showFinish();
}

void BaoxiaoActionPanel::showFinish()
{
    if (m_options) {
        // Deferred, because the selection may change while a row inside is still handling its tap.
        // `m_again` and `m_cancel` are plain pointers into this widget and have to be cleared
        // along with it.
        m_options->deleteLater();
        m_layout->removeWidget(m_options);
        m_options = nullptr;
        m_again = nullptr;
        m_cancel = nullptr;
    }
    if (!m_finish) {
        m_finish = new BoxiaoFinishSheet(m_selection, false, this);
        m_layout->addWidget(m_finish);
    }
    m_finish->show();
}

void BaoxiaoActionPanel::showOptions()
{
    if (m_finish) {
        m_layout->removeWidget(m_finish);
        m_finish->deleteLater();
        m_finish = nullptr;
    }
    MoneyFormatOptions plain;
    const QString cancelText =
        S::baoxiao_cancel() + QStringLiteral("(") + formatMoney(m_selection->totalEDMoney(), plain) + QStringLiteral(")");
    // The rebuilt rows take over the hidden state, so a selection change while the sheet form is
    // open does not bring them back behind it. `isHidden` tells an explicit hide from a panel that
    // is merely not shown yet, which `isVisible` would not.
    const bool hidden = m_options && m_options->isHidden();
    if (m_options) {
        // The total may have changed: the options are made again.
        m_layout->removeWidget(m_options);
        m_options->deleteLater();
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_options = new QWidget(this);
    m_options->setObjectName(QStringLiteral("bx_options"));
    auto* box = new QVBoxLayout(m_options);
    box->setContentsMargins(0, 0, 0, 8);
    box->setSpacing(0);
    QPointer<BaoxiaoActionPanel> self(this);
    SheetOptionColoredItemWidget::Params again;
    again.icon = QIcon(SvgPicture::render(QStringLiteral("assets/icons/ic_done_all.svg"), QSize(24, 24), 2.0,
                                          theme.scheme.secondary));
    again.title = S::baoxiao_again();
    again.subTitle = S::baoxiao_again_hint();
    again.color = theme.scheme.secondary;
    again.onTap = [self] {
        if (self)
            self->onNext();
    };
    m_again = new SheetOptionColoredItemWidget(std::move(again), m_options);
    m_again->setObjectName(QStringLiteral("bx_again"));
    box->addWidget(m_again);
    SheetOptionColoredItemWidget::Params cancel;
    cancel.icon = KitIcon::icon(KitIcon::Kind::Close, theme.scheme.error);
    cancel.title = cancelText;
    cancel.subTitle = S::baoxiao_cancel_hint();
    cancel.color = theme.scheme.error;
    cancel.isLast = true;
    cancel.onTap = [self] {
        if (self)
            self->onUnDo();
    };
    m_cancel = new SheetOptionColoredItemWidget(std::move(cancel), m_options);
    m_cancel->setObjectName(QStringLiteral("bx_cancel"));
    box->addWidget(m_cancel);
    m_layout->addWidget(m_options);
    m_options->setHidden(hidden);
}

ModalOverlay* BaoxiaoActionPanel::onNext()
{
    if (m_options)
        m_options->hide();
    const std::shared_ptr<SelectBillNotifier> selection = m_selection;
    // The builder captures the selection and not the panel, so the form shares ownership of it.
    // `true` makes the form close its sheet after a successful run.
    ModalOverlay* sheet = openSheet(this, [selection](QWidget*) { return new BoxiaoFinishSheet(selection, true); });
    if (!sheet) {
        refresh();
        return nullptr;
    }
    // Not awaited: a window closed with the sheet open must not leave a waiting task behind.
    QPointer<BaoxiaoActionPanel> self(this);
    // The rows are shown before `refresh`, so that `showOptions` copies a visible state into the
    // new ones. If the selection was emptied meanwhile, `refresh` returns early and the old rows
    // simply stay.
    connect(sheet, &ModalOverlay::closed, this, [self] {
        if (!self)
            return;
        if (self->m_options)
            self->m_options->show();
        self->refresh();
    });
    return sheet;
}

DialogOverlay* BaoxiaoActionPanel::onUnDo()
{
    QPointer<BaoxiaoActionPanel> self(this);
    DialogReactOptions options;
    options.themeColor = ThemeHelper::currentTheme().scheme.error;
    // The panel may be gone by the time the dialog is answered, and the owner may have passed no
    // callback; both are checked at the moment of confirming.
    options.confirmCallback = [self] {
        if (self && self->m_onCancel)
            self->m_onCancel();
    };
    return openDialogReact(this, S::common_cancel(), S::baoxiao_undo_confirm_msg(), options);
}

} // namespace zv
