#include "ui/bill/installment_plan_bill_item_row.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "ui/bill/bill_image_item.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kCircle = 28;

} // namespace

InstallmentPlanBillItemRow::InstallmentPlanBillItemRow(const Bill& bill, int index, bool highlighted, QWidget* parent)
    : QWidget(parent), m_index(index), m_highlighted(highlighted)
{
    // The circle is painted in the theme in use; the labels take theirs below.
    new ThemeChangeWatcher(this, [this] { update(); });
    const auto hint = [](const ThemeData& t) { return buildHintTextStyle(t.hintColor); };
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16 + kCircle + 12, 8, 16, 8);
    row->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    // The title gives way too: on a phone the period's amounts on the right
    // need the row's room more than a long category name does.
    m_title = new ElidedLabel(bill.getTitle(), this);
    left->addWidget(m_title);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    if (bill.hasImages())
        line->addWidget(new BillImageItem(bill.images->first(), 12, 2, 0, 2, {}, this));
    // The date tells the periods apart and stays whole; the remark after it
    // gives way to the period's amounts on the right on a phone.
    m_date = new PlainLabel(time2Date(bill.time), this);
    applyThemedTextStyle(m_date, hint);
    line->addWidget(m_date);
    m_detail = new ElidedLabel(bill.remark.value_or(QString()), this);
    applyThemedTextStyle(m_detail, hint);
    line->addWidget(m_detail, 1);
    left->addLayout(line);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    MoneyFormatOptions o;
    o.billType = bill.type;
    m_money = new PlainLabel(formatMoney(bill.money, o), this);
    // The amount's red or green has a shade of its own in each theme.
    applyThemedTextStyle(m_money, [type = bill.type](const ThemeData& t) {
        return TextStyle{getBillColor(type, t.isDark()), 16, QFont::Normal};
    });
    m_money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(m_money);
    if (bill.descinfo && !bill.descinfo->isEmpty()) {
        // The split of the period ("Principal 82.30 + Interest 4.00") may
        // take a second line on a phone, broken only after its "+", so
        // neither amount leaves its name and the date keeps its room.
        QString desc = *bill.descinfo;
        desc.replace(QLatin1Char(' '), QChar::Nbsp);
        desc.replace(QStringLiteral("\u00a0+\u00a0"), QStringLiteral("\u00a0+ "));
        m_desc = new PlainLabel(desc, this);
        m_desc->setWordWrap(true);
        applyThemedTextStyle(m_desc, hint);
        m_desc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(m_desc);
    }
    row->addLayout(right);
}

QColor InstallmentPlanBillItemRow::circleColor() const
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    return m_highlighted ? theme.scheme.secondary : theme.hintColor;
}

QString InstallmentPlanBillItemRow::numberText() const
{
    return QString::number(m_index + 1);
}

void InstallmentPlanBillItemRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintDivider(p, rect(), false);
    const QRectF circle(16, (height() - kCircle) / 2.0, kCircle, kCircle);
    p.setPen(Qt::NoPen);
    p.setBrush(circleColor());
    p.drawEllipse(circle);
    QFont f = FontConfigs::font(12);
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(circle, Qt::AlignCenter, numberText());
}

InstallmentPlanBillItemRow* buildInstallmentPlanBillItemRow(const Bill& bill, int index, bool highlighted,
                                                            QWidget* parent)
{
    return new InstallmentPlanBillItemRow(bill, index, highlighted, parent);
}

} // namespace zv
