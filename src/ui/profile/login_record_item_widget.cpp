/*
 * Shows one login record as a rounded card, with the name above the time and a button at the end.
 * The constructor decides once whether the record is the current login, and that settles which
 * button is made. Nothing here updates the labels later, so a changed record needs a new widget.
 */
#include "ui/profile/login_record_item_widget.h"

#include "core/date_utils.h"
#include "i18n/s.h"
#include "ui/kit/corner_radii.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/zv_alert_button.h"
#include "ui/kit/zv_secondary_button.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

LoginRecordItemWidget::LoginRecordItemWidget(const LoginRecord& record, std::function<void()> onDelete,
                                             QWidget* parent)
    : QWidget(parent), m_record(record), m_current(record.isCurrentLogin())
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(8);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // A missing name or time gives an empty label, so the column keeps the same structure for
    // incomplete records.
    auto* name = new QLabel(record.name.value_or(QString()), this);
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    applyTextStyle(name, theme.bodyMedium);
    column->addWidget(name);
    auto* time = new QLabel(record.time ? time2DateTimeNoSecond(*record.time) : QString(), this);
    time->setTextFormat(Qt::PlainText);
    applyTextStyle(time, theme.bodySmall);
    column->addWidget(time);
    row->addLayout(column, 1);
    // The current login gets a button that does nothing when pressed, and `onDelete` is dropped;
    // for other records it becomes the button's callback.
    if (m_current)
        m_button = ZVSecondaryButton::small(
            S::login_record_current(), [] {}, this);
    else
        m_button = ZVAlertButton::small(S::common_delete(), std::move(onDelete), this);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
}

void LoginRecordItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(CornerRadii::all(12).path(rect()), ThemeHelper::currentTheme().cardColor);
}

} // namespace zv
