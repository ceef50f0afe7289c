/*
 * Lets the user pick a repayment day under one of two modes, with a switch above a grid of days.
 * startOf splits the incoming text into m_mode and m_day, rebuildDays draws the grid from m_day,
 * and tapDay joins mode and day into text again for the callback. Day 0 lies outside the grid's 1
 * to 31 and so means that no day is highlighted.
 */
#include "ui/asset/submit/set_credit_pay_date_sheet.h"

#include "i18n/s.h"
#include "model/credit_info.h"
#include "ui/asset/choose_date_sheet.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/switch_button.h"
#include "ui/kit/show_sheet.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace zv {

SetCreditPayDateSheet::SetCreditPayDateSheet(const std::optional<QString>& payDate,
                                             std::function<void(const QString&)> onChosen, QWidget* parent)
    : QWidget(parent), m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("SetCreditPayDateSheet"));
    // Must come before the switch and the grid are built, as both take their starting state from
    // these fields.
    std::tie(m_mode, m_day) = startOf(payDate);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(buildSheetTitle(S::account_pay_date_title(), this));
    m_segment = new SwitchButton(
        {S::account_pay_date_fix(), S::account_pay_date_xdays()}, m_mode,
        [this](int index) { setMode(index); }, this);
    m_segment->setObjectName(QStringLiteral("payDateMode"));
    column->addWidget(m_segment, 0, Qt::AlignHCenter);
    rebuildDays();
}

std::pair<int, int> SetCreditPayDateSheet::startOf(const std::optional<QString>& payDate)
{
    if (!payDate || payDate->isEmpty())
        return {0, 0};
    if (CreditInfo::isLaterPayDate(payDate))
        return {1, CreditInfo::getPayDateInt(payDate)};
    bool ok = false;
    const int day = payDate->toInt(&ok);
    return {0, ok ? day : 0};
}

void SetCreditPayDateSheet::setMode(int mode)
{
    // Since m_mode is updated before the switch is told, a repeated call with the same index ends
    // here.
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_day = 0;
    m_segment->setSelectedIndex(mode);
    // The grid that asked may be the caller: replace it from the event loop.
    QMetaObject::invokeMethod(
        this, [this] { rebuildDays(); }, Qt::QueuedConnection);
}

void SetCreditPayDateSheet::tapDay(int day)
{
    m_day = day;
    const QString text = CreditInfo::buildPayDate(day, m_mode == 0);
    // Text and callback are copied to locals before closing, because closing may destroy this
    // sheet and its members with it. The callback therefore runs after the close and must not need
    // the sheet.
    const auto onChosen = m_onChosen;
    closeSheet(this);
    if (onChosen)
        onChosen(text);
}

void SetCreditPayDateSheet::rebuildDays()
{
    // The cast relies on the constructor having installed a QVBoxLayout; any other layout type
    // would make it invalid.
    auto* column = static_cast<QVBoxLayout*>(layout());
    if (m_days) {
        column->removeWidget(m_days);
        m_days->deleteLater();
    }
    QPointer<SetCreditPayDateSheet> self(this);
    m_days = new ChooseDateSheet(
        [self](int day) {
            if (self)
                self->tapDay(day);
        },
        QString(), m_day, 31, this);
    // The sheet's own title is above; the grid's empty one takes no room.
    for (QLabel* label : m_days->findChildren<QLabel*>()) {
        if (label->text().isEmpty())
            label->hide();
    }
    column->addWidget(m_days);
}

} // namespace zv
