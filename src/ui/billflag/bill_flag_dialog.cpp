/*
 * Lets the user edit the mark bits of one bill in a working copy, which reaches the caller only
 * through onConfirm(). Row taps arrive in the event filter and go to toggleFlag(), which changes
 * the bits and has refresh() push them to the boxes. The header switch goes to onClose(), which
 * asks a question before the feature is turned off. A confirmed answer saves the setting with
 * updateApiConfig() and then leaves through onConfirm() as well; a cancelled or dismissed one ends
 * in restoreSwitch().
 */
#include "ui/billflag/bill_flag_dialog.h"

#include "core/user_api_configs.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "net/account_manager.h"
#include "net/api/user_api.h"
#include "net/catcher/start_task.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/dialog_overlay.h"
#include "ui/kit/option/zv_check_box.h"
#include "ui/kit/option/zv_switch_widget.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/kit/show_sheet.h"
#include "ui/kit/zv_button_common.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

BillFlagDialog::BillFlagDialog(int flag, int billType, OnChanged onChanged, QWidget* parent)
    : QWidget(parent), m_flag(flag), m_billType(billType), m_onChanged(std::move(onChanged))
{
    setObjectName(QStringLiteral("bill_flag_dialog"));
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 16, 16, 16);
    auto* title = new QLabel(S::bill_flag_title(), this);
    title->setTextFormat(Qt::PlainText);
    QFont titleFont = FontConfigs::font(theme.titleLarge.size);
    titleFont.setWeight(QFont::Medium);
    title->setFont(titleFont);
    header->addWidget(title);
    header->addStretch(1);
    // The value handed over by the switch is ignored: onClose() flips m_switchOn itself, so it has
    // to run exactly once for each change by the user.
    m_switch = new ZVSwitchWidget(
        true, [this](bool) { onClose(); }, this);
    m_switch->setObjectName(QStringLiteral("bill_flag_switch"));
    header->addWidget(m_switch);
    column->addLayout(header);

    m_notCountRow = buildCheckRow(S::bill_flag_not_count(), kNotCount, &m_notCountBox);
    column->addWidget(m_notCountRow);
    // For income the budget row and box stay null, which refresh() has to check. A budget bit
    // already set is kept and reported unchanged: flag 3 with the first row tapped off confirms as
    // 2.
    if (m_billType != Bill::kIncome) {
        m_notBudgetRow = buildCheckRow(S::bill_flag_not_budget(), kNotBudget, &m_notBudgetBox);
        column->addWidget(m_notBudgetRow);
    }

    auto* confirmRow = new QHBoxLayout;
    confirmRow->setContentsMargins(12, 12, 12, 12);
    ZVButtonCommonOptions options;
    options.bgColor = theme.raisedButtonBackground;
    options.textColor = theme.raisedButtonText;
    m_confirm = new ZVButtonCommon(
        S::common_confirm(), [this] { onConfirm(); }, options, this);
    m_confirm->setObjectName(QStringLiteral("bill_flag_confirm"));
    m_confirm->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    confirmRow->addWidget(m_confirm);
    column->addLayout(confirmRow);

    m_guide = new QLabel(S::bill_flag_guide(), this);
    m_guide->setObjectName(QStringLiteral("bill_flag_guide"));
    m_guide->setTextFormat(Qt::PlainText);
    m_guide->setAlignment(Qt::AlignCenter);
    m_guide->setCursor(Qt::PointingHandCursor);
    QFont guideFont = FontConfigs::font(theme.bodySmall.size);
    guideFont.setUnderline(true);
    m_guide->setFont(guideFont);
    m_guide->setContentsMargins(16, 16, 16, 16);
    m_guide->installEventFilter(this);
    column->addWidget(m_guide);
    refresh();
}

// Stores the bit as a property of the row, so that one branch of the event filter can serve both
// rows, and returns the box through `box` for refresh() to update later.
QWidget* BillFlagDialog::buildCheckRow(const QString& title, int bit, ZVCheckBox** box)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("bill_flag_row_%1").arg(bit));
    row->setCursor(Qt::PointingHandCursor);
    row->setProperty("flagBit", bit);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    auto* label = new QLabel(title, row);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(FontConfigs::font(ThemeHelper::currentTheme().bodyMedium.size));
    layout->addWidget(label, 1);
    // The box only shows the bit; the row takes the taps.
    *box = new ZVCheckBox((m_flag & bit) != 0, row);
    (*box)->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(*box);
    row->installEventFilter(this);
    return row;
}

// Copies m_switchOn and m_flag into the widgets. Code that changes either member has to call this
// afterwards, or the display falls behind.
void BillFlagDialog::refresh()
{
    m_switch->setValue(m_switchOn);
    m_notCountBox->setValue((m_flag & kNotCount) != 0);
    if (m_notBudgetBox)
        m_notBudgetBox->setValue((m_flag & kNotBudget) != 0);
}

void BillFlagDialog::toggleFlag(int bit)
{
    if (!m_switchOn)
        return;
    // Exclusive or flips this bit and leaves the other alone: 3 with bit 1 becomes 2, and a second
    // tap makes it 3 again.
    m_flag ^= bit;
    refresh();
}

void BillFlagDialog::onConfirm()
{
    const bool on = m_switchOn;
    // With the switch off the bits are reported as 0 whatever was ticked, so 3 goes out as (false,
    // 0).
    const int flag = on ? m_flag : 0;
    // The callback and both values are copied to locals first, so nothing after closeSheet() reads
    // a member and the report still works if closing destroys the dialog.
    OnChanged callback = m_onChanged;
    closeSheet(this);
    if (callback)
        callback(on, flag);
}

void BillFlagDialog::onClose()
{
    // Flipped before the question is answered, because updateApiConfig() and the off branch of
    // onConfirm() both depend on it being false by then.
    m_switchOn = !m_switchOn;
    if (!m_switchOn) {
        DialogReactOptions options;
        options.themeColor = ThemeHelper::currentTheme().scheme.error;
        // The answers may come when this dialog is already gone, so the lambdas hold a guarded
        // pointer and do nothing once it is null.
        QPointer<BillFlagDialog> self(this);
        options.confirmCallback = [self] {
            if (!self)
                return;
            // Has to be set before onConfirm() starts closing things, since the delayed check
            // below reads it to tell a confirm from a dismissal.
            self->m_confirmedOff = true;
            self->updateApiConfig();
            self->onConfirm();
        };
        options.cancelCallback = [self] {
            if (self)
                self->restoreSwitch();
        };
        if (ModalOverlay* question =
                openDialogReact(this, S::common_tips(), S::bill_flag_close_hint(), options)) {
            // A dismissal of the question counts as cancelling it; decided
            // once a confirm has had its turn.
            connect(question, &ModalOverlay::closed, this, [self] {
                // The zero timer waits for the next turn of the event loop, so the order in which
                // the closed signal and the confirm callback arrive does not matter.
                QTimer::singleShot(0, self, [self] {
                    if (self && !self->m_confirmedOff)
                        self->restoreSwitch();
                });
            });
        }
    }
    refresh();
}

// Cancelling can lead here twice, from the cancel callback and from the closed signal; the second
// call finds the switch on and returns. The bits were never touched, so the earlier ticks remain.
void BillFlagDialog::restoreSwitch()
{
    if (m_switchOn)
        return;
    m_switchOn = true;
    refresh();
}

void BillFlagDialog::updateApiConfig()
{
    if (m_switchOn)
        return;
    // The local setting is written first and for everyone; the server is told only when a user is
    // logged in. The request runs on its own, and the dialog does not wait for its result.
    UserApiConfigs::updateUserSwitch(QStringLiteral("billflag"), 0);
    const AccountManager& account = AccountManager::instance();
    if (!account.isLogin())
        return;
    startTask(UserAPI().updateConfig(account.userId(), QJsonObject{{QStringLiteral("billflag"), false}}));
}

QString BillFlagDialog::guideUrl()
{
    return GotoHandler::helpSiteUrl(QString::fromLatin1(kGuidePath));
}

void BillFlagDialog::onGuide()
{
    GotoHandler::openGoto(this, guideUrl());
}

// Plain labels and widgets have no click signal, so left button releases are caught here. Handled
// ones return true and go no further; everything else takes the default path.
bool BillFlagDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_guide) {
            onGuide();
            return true;
        }
        if (watched == m_notCountRow || (m_notBudgetRow && watched == m_notBudgetRow)) {
            toggleFlag(watched->property("flagBit").toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
