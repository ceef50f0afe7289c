/*
 * Shows the title, hint and value of the fee or coupon being entered, and slides them in and out.
 * Signals of the entry lead to rebuild(), which fills the labels and starts a slide when content
 * appears or goes away. m_in holds the side the slide is heading for and m_position how far in the
 * content is, from 0 to 1; placeContent() turns the latter into geometry. Only the inner widget
 * moves, so the place this widget takes in its parent's layout stays still during a slide.
 */
#include "ui/bill/submit/submit_trans_fee_layout.h"

#include "core/format_money.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/bill/submit/calculate_panel_state.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

namespace {

bool isTransfer(int type)
{
    return type == Bill::kTransfer || type == Bill::kCreditRepay;
}

} // namespace

SubmitTransFeeLayout::SubmitTransFeeLayout(BillEditorState& entry, QWidget* parent)
    : QWidget(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("trans_fee_layout"));
    setMinimumHeight(kMinHeight);
    setCursor(Qt::PointingHandCursor);

    // The inner widget is not put in a layout of this one, because a layout would reset the
    // position that placeContent() gives it. For the same reason its size does not reach this
    // widget, which sets a minimum height of its own.
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(12);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_title = new QLabel(m_content);
    m_title->setObjectName(QStringLiteral("fee_title"));
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = FontConfigs::font(theme.bodyMedium.size);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_hint = new QLabel(m_content);
    m_hint->setObjectName(QStringLiteral("fee_hint"));
    m_hint->setTextFormat(Qt::PlainText);
    m_hint->setWordWrap(true);
    m_hint->setFont(FontConfigs::font(theme.bodySmall.size));
    column->addWidget(m_title);
    column->addWidget(m_hint);
    row->addLayout(column, 1);
    m_value = new QLabel(m_content);
    m_value->setObjectName(QStringLiteral("fee_value"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setFont(FontConfigs::font(24));
    row->addWidget(m_value, 0, Qt::AlignVCenter);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(kSlideMs);
    m_slide->setStartValue(0.0);
    m_slide->setEndValue(1.0);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_position = v.toDouble();
        placeContent();
    });
    // The signal comes at the end of a slide in either direction; m_in tells them apart, so only a
    // finished slide out hides the widget.
    connect(m_slide, &QVariantAnimation::finished, this, [this] {
        if (!m_in)
            hide();
    });

    const auto redraw = [this] { rebuild(); };
    connect(&m_entry, &BillEditorState::billTypeChanged, this, redraw);
    connect(&m_entry, &BillEditorState::feeCheckChanged, this, redraw);
    connect(&m_entry, &BillEditorState::couponCheckChanged, this, redraw);
    connect(&m_entry, &BillEditorState::feeValueChanged, this, redraw);
    connect(&m_entry, &BillEditorState::couponValueChanged, this, redraw);
    // The amount matters here too, since the hint is worked out from it.
    connect(&m_entry, &BillEditorState::moneyChanged, this, redraw);
    // Must come before rebuild(): if the entry already has a fee or coupon on, rebuild() shows the
    // widget, and hiding it afterwards would undo that.
    setVisible(false);
    rebuild();
}

// Works only from its arguments, with both texts evaluated as keypad input. For a transfer of 100,
// a fee of 2 gives 100 out and 98 in, while a coupon of 2 gives 98 out and 100 in. For spending of
// 100, a coupon of 20 gives 80.
QString SubmitTransFeeLayout::getFeeOrCouponHint(bool isFee, const QString& valueText, int billType,
                                                 const QString& moneyText)
{
    const double value = CalculatePanelState::calculateValue(valueText);
    const double total = CalculatePanelState::calculateValue(moneyText);
    if (isTransfer(billType)) {
        double out = 0;
        double in = 0;
        if (isFee) {
            out = total;
            in = total - value;
        } else {
            if (total - value < 0)
                return S::bill_coupon_can_not_than_total_money();
            out = total - value;
            in = total;
        }
        // Written as a negated "greater than" so that NaN also ends in the general hint and not in
        // a formatted amount.
        if (!(total > 0) || !(value > 0))
            return isFee ? S::fee_for_transfer_hint() : S::coupon_hint_transfer();
        // English keeps a space between the word and the amount; Chinese joins them.
        return S::transfer_out_real() + S::common_money_space() + formatMoney(out) + QStringLiteral(", ") +
               S::transfer_in() + S::common_money_space() + formatMoney(in);
    }
    if (isFee || !(value > 0) || !(total > 0))
        return S::coupon_hint_spend();
    if (total - value < 0)
        return S::bill_coupon_can_not_than_total_money();
    return S::spend_real() + S::common_money_space() + formatMoney(total - value);
}

// Income has nothing to show here, even while a check is on.
bool SubmitTransFeeLayout::hasContent() const
{
    return m_entry.billType() != Bill::kIncome && (m_entry.feeCheck() || m_entry.couponCheck());
}

// The labels are left alone when there is no content, so the last text stays readable while it
// slides out. If both checks are on, the fee is the one shown.
void SubmitTransFeeLayout::rebuild()
{
    const bool content = hasContent();
    if (content) {
        const bool isFee = m_entry.feeCheck();
        const QString text = isFee ? m_entry.feeValue() : m_entry.couponValue();
        m_title->setText(isFee ? S::fee() : S::coupon());
        m_hint->setText(getFeeOrCouponHint(isFee, text, m_entry.billType(), m_entry.money()));
        m_value->setText(text);
        const QColor color = getBillColor(isFee ? Bill::kSpend : Bill::kIncome);
        m_value->setStyleSheet(QStringLiteral("QLabel{color:%1;}").arg(color.name()));
    }
    // Comparing with m_in starts a slide only on a real change; typing further digits updates the
    // labels without moving them.
    if (content && !m_in)
        slideIn();
    else if (!content && m_in)
        slideOut();
}

void SubmitTransFeeLayout::slideIn()
{
    // Set before anything else, because rebuild() and the finished handler both go by it. Without
    // a parent, show() would open a separate window, so it is skipped.
    m_in = true;
    if (parentWidget())
        show();
    m_slide->stop();
    m_slide->setDirection(QAbstractAnimation::Forward);
    m_slide->setCurrentTime(int(m_position * kSlideMs));
    m_slide->start();
}

void SubmitTransFeeLayout::slideOut()
{
    // The widget stays visible here, or the slide could not be seen; the finished handler hides it
    // at the end.
    m_in = false;
    m_slide->stop();
    m_slide->setDirection(QAbstractAnimation::Backward);
    m_slide->setCurrentTime(int(m_position * kSlideMs));
    m_slide->start();
}

void SubmitTransFeeLayout::placeContent()
{
    // From two heights below its place up into it.
    const int h = height();
    // For a height of 50, position 0 puts the content at 100, 0.5 at 50 and 1 at 0. Children are
    // clipped to their parent, so nothing is seen until the position passes 0.5.
    m_content->setGeometry(0, int((1.0 - m_position) * 2 * h), width(), h);
}

// With no layout to do it, the content must be given the new size here; using m_position keeps its
// place right in the middle of a slide too.
void SubmitTransFeeLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

// Clicks on the labels arrive here as well, since plain labels pass mouse events on to their
// parent. The base handler ignores the event, so it then travels on to this widget's own parent.
void SubmitTransFeeLayout::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Q_EMIT tapped();
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
