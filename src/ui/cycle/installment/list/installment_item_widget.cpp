/*
 * Draws one installment plan as a card and turns a tap into either the caller's callback or the
 * dialog about plans that are not counted. The constructor builds the whole layout from the plan,
 * and its status and inCount decide which parts appear. The backgrounds of the card and the date
 * box are painted by hand with the theme of the moment. Releases on the not-counted line are taken
 * by the event filter before they can reach mouseReleaseEvent(), which handles the rest of the
 * card.
 */
#include "ui/cycle/installment/list/installment_item_widget.h"

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "ui/cycle/installment/installment_utils.h"
#include "ui/kit/display/status_badge_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_dialog_react.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

// Used twice over at the sides and top: 12 outside the painted card and 12 between its edge and
// the content. The constructor's margins and paintEvent() must therefore change together.
constexpr int kItemMargin = 12;

QLabel* smallLabel(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    applyTextStyle(label, buildHintTextStyle());
    return label;
}

/// The date box: a tinted rounded rectangle behind its content.
class DateBox final : public QWidget
{
public:
    explicit DateBox(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Read at each paint, so a repaint after a theme change picks up the new colour.
        QColor fill = ThemeHelper::currentTheme().hintColor;
        fill.setAlphaF(0.1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
};

} // namespace

// Joins the category's name and the plan's with a dash, so category "Phone" and name "Case" give
// "Phone-Case". Without a named category the plan's name stands alone, and it is empty when that
// is missing too.
QString InstallmentItemWidget::titleOf(const Installment& plan)
{
    const QString name = plan.name.value_or(QString());
    if (plan.data && plan.data->category && plan.data->category->name)
        return *plan.data->category->name + QLatin1Char('-') + name;
    return name;
}

QString InstallmentItemWidget::badgeText(int status)
{
    switch (status) {
    case Installment::kStatusRunning:
        return S::status_ing();
    case Installment::kStatusDone:
        return S::status_done();
    case Installment::kStatusError:
        return S::status_error();
    default:
        return S::status_none();
    }
}

// An error and an unknown status share the last colour; badgeText() is what tells them apart.
QColor InstallmentItemWidget::badgeColor(int status)
{
    switch (status) {
    case Installment::kStatusRunning:
        return QColor::fromRgba(0xFF25B87A);
    case Installment::kStatusDone:
        return QColor::fromRgba(0xFF9E9E9E);
    default:
        return QColor::fromRgba(0xFFEB595E);
    }
}

InstallmentItemWidget::InstallmentItemWidget(const Installment& plan, std::function<void()> onTap,
                                             QWidget* parent)
    : QWidget(parent), m_plan(plan), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("InstallmentItemWidget"));
    setCursor(Qt::PointingHandCursor);
    // The width hint is ignored, so a long title wraps within the width the list gives instead of
    // widening the row.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const bool running = plan.status == Installment::kStatusRunning;
    // Any inCount other than 1 brings up the explaining line at the end of the card.
    const bool notCounted = plan.inCount != 1;

    auto* column = new QVBoxLayout(this);
    // The not-counted line has its own margin of 12 below, so the column adds none when that line
    // is there.
    column->setContentsMargins(2 * kItemMargin, 2 * kItemMargin, 2 * kItemMargin, notCounted ? 0 : kItemMargin);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(kItemMargin);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new PlainLabel(titleOf(plan), this);
    m_title->setObjectName(QStringLiteral("installment_title"));
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    const QString asset = plan.data ? plan.data->asset.value_or(QString()) : QString();
    if (!asset.isEmpty())
        titles->addWidget(smallLabel(asset, this));
    top->addLayout(titles, 1);
    m_badge = new StatusBadgeWidget(badgeText(plan.status), badgeColor(plan.status), this);
    top->addWidget(m_badge, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(8);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, ThemeHelper::currentTheme().dividerColor);
    divider->setPalette(dividerPalette);
    column->addWidget(divider);
    column->addSpacing(8);

    auto* money = new QHBoxLayout;
    money->setSpacing(8);
    // These are the amounts still left, money and fee; the payment plan sheet shows totalMoney and
    // totalFee instead.
    const QList<QPair<double, QString>> figures{
        {plan.money, S::installment_left_money()},
        {plan.fee, S::installment_left_fee()},
        {Decimal::add(plan.money, plan.fee), S::installment_left_pay()},
    };
    for (const auto& [amount, caption] : figures) {
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto* value = new PlainLabel(formatMoney(amount), this);
        applyTextStyle(value, buildMoneyBoldText(16));
        value->setAlignment(Qt::AlignCenter);
        auto* label = new PlainLabel(caption, this);
        applyTextStyle(label, buildHintTextStyle(ThemeHelper::currentTheme().hintColor));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        cell->addWidget(value);
        cell->addWidget(label);
        money->addLayout(cell, 1);
    }
    column->addLayout(money);
    column->addSpacing(kItemMargin);

    auto* box = new DateBox(this);
    box->setObjectName(QStringLiteral("installment_date_box"));
    auto* boxRow = new QHBoxLayout(box);
    // A running plan has two date lines instead of one, and the smaller padding makes up for part
    // of the extra height.
    const int vertical = running ? 4 : 8;
    boxRow->setContentsMargins(8, vertical, 8, vertical);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_dateLines << smallLabel(
        S::installment_start_date() + QLatin1Char(' ') + time2Date(plan.startInSec.value_or(0)), box);
    if (running) {
        // Seen from the current clock: for a plan started on the 15th, 14 March gives 15 March,
        // while 15 March itself already gives 15 April.
        const QDateTime next = getInstallmentNextRepeatDate(plan.startInSec.value_or(0));
        m_dateLines << smallLabel(S::installment_next_date_prefix() + QLatin1Char(' ') + format2Date(next),
                                  box);
    }
    for (QLabel* line : m_dateLines)
        lines->addWidget(line);
    boxRow->addLayout(lines, 1);
    // Periods booked of all, such as "3/12"; a missing number reads as 0.
    auto* periods = new PlainLabel(QString::number(plan.count.value_or(0)) + QLatin1Char('/') +
                                       QString::number(plan.totalCount.value_or(0)),
                                   box);
    applyTextStyle(periods, buildMoneyBoldText(16));
    boxRow->addWidget(periods);
    column->addWidget(box);

    if (notCounted) {
        auto* line = new QWidget(this);
        line->setObjectName(QStringLiteral("installment_not_counted"));
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, kItemMargin, 0, kItemMargin);
        row->setSpacing(2);
        auto* icon = new QLabel(line);
        // The colour is fixed in the pixmap once it is drawn, so the same function runs now and
        // again from the watcher when the theme changes.
        const auto paintIcon = [icon] {
            icon->setPixmap(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_info_outline.svg"),
                                                 buildHintTextStyle().color, 16));
        };
        paintIcon();
        new ThemeChangeWatcher(icon, paintIcon);
        row->addWidget(icon);
        row->addWidget(smallLabel(S::installment_incount_not(), line));
        row->addStretch(1);
        // The filter sits on the line alone. A release on the icon or the text gets here when that
        // child leaves the event unhandled, as Qt then passes it up to the parent.
        line->installEventFilter(this);
        m_notCounted = line;
        column->addWidget(line);
    }
}

void InstallmentItemWidget::showNotCountedTips()
{
    DialogReactOptions options;
    // The dialog only informs, so it has a single closing button and no answer is handled.
    options.withCancel = false;
    options.confirmText = S::common_close();
    openDialogReact(this, S::installment_incount_not(), S::installment_incount_not_tips(),
                    std::move(options));
}

bool InstallmentItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_notCounted && event->type() == QEvent::MouseButtonRelease) {
        showNotCountedTips();
        // Ends the event here. Otherwise it would travel on to the card, and the same tap would
        // also call m_onTap.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void InstallmentItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The card is inset on three sides but reaches the bottom edge, so the gap between two cards
    // is the top inset of the lower one. A widget of 360 by 200 paints a card 336 wide and 188
    // high.
    buildCardBg().paint(painter, QRectF(rect()).adjusted(kItemMargin, kItemMargin, -kItemMargin, 0));
}

void InstallmentItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release to the widget that was pressed even when the pointer has left it, so
    // the position check lets a drag off the card cancel the tap. An empty m_onTap must not be
    // called, since std::function would throw.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
