/*
 * Shows one imported bill as a read-only row. The constructor turns the bill into labels once, in
 * a left column that takes the spare width and a right column for the amounts, and keeps only the
 * type and shape for painting. `paintEvent` then draws the background, the divider and the type
 * dot behind the labels. The dot is no widget, so the layout's left margin has to keep its place
 * free.
 */
#include "ui/bill/import_bill_item_row.h"

#include "core/date_utils.h"
#include "core/format_money.h"
#include "ui/bill/bill_image_item.h"
#include "ui/bill/bill_view_helper.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

ImportBillItemRow::ImportBillItemRow(const ImportBill& bill, std::optional<CornerRadii> shape, QWidget* parent)
    : QWidget(parent), m_type(bill.type), m_shape(shape)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    // A row with neither account names nor remark, and whose status is not changed, gets 12
    // instead of 8 as vertical padding.
    const bool roomy = !(bill.descinfo && !bill.descinfo->isEmpty()) && !(bill.remark && !bill.remark->isEmpty())
                       && bill.status != Bill::kStatusChanged;
    m_padV = roomy ? 12 : 8;
    auto* row = new QHBoxLayout(this);
    // The left margin of 33 is the dot's inset of 16, its width of 5 and a gap of 12. It must
    // agree with the ellipse drawn in `paintEvent`, or text and dot would collide.
    row->setContentsMargins(16 + 5 + 12, m_padV, 16, m_padV);
    row->setSpacing(8);

    auto* left = new QVBoxLayout;
    left->setSpacing(2);
    m_title = new PlainLabel(bill.catename && !bill.catename->isEmpty() ? *bill.catename : bill.getTitle(), this);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    titleFont.setStrikeOut(bill.hasBaoxiaoedCompat());
    m_title->setFont(titleFont);
    left->addWidget(m_title);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    if (bill.hasImages())
        line->addWidget(new BillImageItem(bill.images->first(), 22, 2, 0, 2, {}, this));
    const QString flag = BillViewHelper::flagLabel(bill);
    // Without a flag text no label is made, so `flagLabel()` returns null; `descLabel()` does the
    // same for a bill without account names.
    if (!flag.isEmpty()) {
        m_flag = new PlainLabel(flag, this);
        applyTextStyle(m_flag, buildHintTextStyle(theme.hintColor, 10));
        line->addWidget(m_flag);
    }
    QString detail = time2Date(bill.time);
    if (bill.remark && !bill.remark->isEmpty())
        detail += QLatin1Char(' ') + *bill.remark;
    // Beside a wide amount the remark ends with "…" instead of being clipped.
    m_detail = new ElidedLabel(detail, this);
    applyTextStyle(m_detail, buildHintTextStyle());
    // The stretch gives the detail the rest of the line, after thumbnail and flag have taken
    // theirs.
    line->addWidget(m_detail, 1);
    left->addLayout(line);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->setSpacing(2);
    m_money = new PlainLabel(formatMoney(bill.money), this);
    // The amount's red and green have a shade of their own in each theme.
    applyThemedTextStyle(m_money, [type = bill.type](const ThemeData& now) {
        // The colour comes from the theme passed in, not from the one at construction. The type is
        // captured by value because `bill` is only a reference and may be gone when the function
        // runs again.
        return TextStyle{getBillColor(type, now.isDark()), 16, QFont::Normal};
    });
    m_money->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    right->addWidget(m_money);
    if (bill.descinfo && !bill.descinfo->isEmpty()) {
        m_desc = new PlainLabel(*bill.descinfo, this);
        applyTextStyle(m_desc, buildHintTextStyle());
        m_desc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        right->addWidget(m_desc);
    }
    row->addLayout(right);
}

void ImportBillItemRow::paintEvent(QPaintEvent*)
{
    // Theme and colours are looked up at each paint, so a repaint after a theme change uses the
    // new ones.
    const ThemeData& theme = ThemeHelper::currentTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const CornerRadii c = m_shape.value_or(CornerRadii{});
    QPainterPath bg;
    bg.addRoundedRect(QRectF(rect()), 0, 0);
    if (c.topLeft > 0 || c.bottomLeft > 0) {
        bg = QPainterPath();
        bg.addRoundedRect(QRectF(rect()), std::max(c.topLeft, c.bottomLeft), std::max(c.topLeft, c.bottomLeft));
    }
    p.fillPath(bg, theme.cardColor);
    // Drawn after the fill, which would otherwise cover it.
    paintDivider(p, rect(), false);
    p.setPen(Qt::NoPen);
    p.setBrush(getBillColor(m_type, theme.isDark()));
    // Half the dot's size is subtracted to centre it vertically: at height 50 it spans 22.5 to
    // 27.5.
    p.drawEllipse(QRectF(16, height() / 2.0 - 2.5, 5, 5));
}

// The row belongs to `parent`; when that is null, the caller has to take ownership.
ImportBillItemRow* buildImportBillItemRow(const ImportBill& bill, std::optional<CornerRadii> shape, QWidget* parent)
{
    return new ImportBillItemRow(bill, shape, parent);
}

} // namespace zv
