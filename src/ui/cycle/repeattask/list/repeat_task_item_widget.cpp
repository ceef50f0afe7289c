/*
 * Lays out one recurring bill as a card and paints the card's background behind the child widgets.
 * The static functions turn a task's fields into texts and colours without touching a widget, and
 * the constructor puts their results into labels. Those labels are filled once from the task
 * passed in, so a changed task needs a new card. A left click released on the card runs the tap
 * callback, while the menu button has a callback of its own.
 */
#include "ui/cycle/repeattask/list/repeat_task_item_widget.h"

#include "core/date_utils.h"
#include "core/decimal.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/bill.h"
#include "ui/cycle/repeattask/repeat_task_utils.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/display/status_badge_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/page_helpers.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace zv {

namespace {

// Used twice at the left, top and right: from the widget's edge to the painted card, and from the
// card's edge to its content.
constexpr int kMargin = 12;
constexpr int kIconSize = 28;

QLabel* smallLabel(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    applyTextStyle(label, buildHintTextStyle());
    return label;
}

// Without a colour the label keeps the one that buildMoneyBoldText put into the style.
QLabel* boldLabel(const QString& text, int size, const std::optional<QColor>& color, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    TextStyle style = buildMoneyBoldText(size);
    if (color)
        style.color = *color;
    applyTextStyle(label, style);
    return label;
}

} // namespace

QString RepeatTaskItemWidget::badgeText(std::optional<int> status)
{
    // A missing status becomes INT_MIN, which matches no case, so it ends in the default together
    // with unknown codes.
    switch (status.value_or(INT_MIN)) {
    case 0:
        return S::status_suspend();
    case 1:
        return S::status_ing();
    case -1:
        return S::status_done();
    case -3:
        return S::status_error();
    default:
        return S::status_none();
    }
}

QColor RepeatTaskItemWidget::badgeColor(std::optional<int> status)
{
    // Status -3 has no case here, unlike in badgeText: it shares the default colour with unknown
    // and missing states, and only the text tells them apart.
    switch (status.value_or(INT_MIN)) {
    case 0:
        return QColor::fromRgba(0xFFFF9138);
    case 1:
        return QColor::fromRgba(0xFF25B87A);
    case -1:
        return QColor::fromRgba(0xFF9E9E9E);
    default:
        return QColor::fromRgba(0xFFEB595E);
    }
}

std::optional<QString> RepeatTaskItemWidget::statusLineText(const RepeatTask& task)
{
    if (task.status == 0)
        return std::nullopt;
    // Statuses other than 0 and 1 end here, so a next date is worked out for status 1 alone.
    if (task.status != 1)
        return S::repeattask_not_run_anymore();
    const RepeatTaskData data = task.data.value_or(RepeatTaskData());
    // A missing start is passed on as an empty text, which getNextRepeatTime cannot read as a
    // date. It therefore ends in the same "not supported" text as a missing rule or an unknown
    // kind.
    const std::optional<QDateTime> next =
        data.repeat ? getNextRepeatTime(*data.repeat, data.start.value_or(QString())) : std::nullopt;
    if (!next)
        return S::not_support();
    // Qt counts weekdays from 1 for Monday to 7 for Sunday while the list counts from 0, so a
    // Wednesday (3) reads entry 2 and the list has to begin with Monday. value() gives an empty
    // text if the entry does not exist.
    const QString week = getWeeks().value(next->date().dayOfWeek() - 1);
    return S::repeattast_next_time_prefix() + S::common_money_space() + format2Date(*next) +
           S::common_money_space() + QLatin1Char('(') + week + QLatin1Char(')') + S::repeattast_next_time_suffix();
}

QString RepeatTaskItemWidget::totalText(const RepeatTask& task)
{
    const RepeatTaskData data = task.data.value_or(RepeatTaskData());
    if (data.fee == 0)
        return formatMoney(data.money);
    // The sign of the fee does not matter here: money 20 with a fee of 5 or of -5 adds up to 25 in
    // both cases.
    return formatMoney(Decimal::add(data.money, std::abs(data.fee)));
}

QString RepeatTaskItemWidget::feeText(const RepeatTask& task)
{
    const double fee = task.data ? task.data->fee : 0;
    if (fee == 0)
        return QString();
    // The sign picks the word and is then dropped from the figure, so -5 reads as a coupon of 5.
    const QString label = fee > 0 ? S::fee() : S::coupon_short();
    // Apart from the amount before it and between its own word and figure in
    // English; joined in Chinese.
    return S::common_money_space() + QLatin1Char('(') + label + S::common_money_space() +
           formatMoney(std::abs(fee)) + QLatin1Char(')');
}

// Builds the card from top to bottom in one pass. onTap is kept in a member for mouseReleaseEvent,
// while onMenu moves into the button's click handler. m_fee and m_statusLine stay null when their
// part is left out.
RepeatTaskItemWidget::RepeatTaskItemWidget(const RepeatTask& task, std::function<void()> onTap,
                                           std::function<void()> onMenu, QWidget* parent)
    : QWidget(parent), m_task(task), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("RepeatTaskItemWidget"));
    setCursor(Qt::PointingHandCursor);
    // Ignoring the width hint keeps a long text from forcing the card wider than the space it is
    // given; the height follows the layout's hint.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    const ThemeData& theme = ThemeHelper::currentTheme();
    // A task without data gets a default-made one, so the code below can read the fields without
    // testing for it each time.
    const RepeatTaskData data = task.data.value_or(RepeatTaskData());

    auto* column = new QVBoxLayout(this);
    // The card's own margin (12 at the left, top and right) plus its inset.
    column->setContentsMargins(2 * kMargin, 2 * kMargin, 2 * kMargin, kMargin);
    column->setSpacing(0);

    // Icon, title and remark, badge.
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    CircleImageOptions iconOptions;
    QString url;
    if (task.type == 2 || task.type == 3) {
        // Transfers and repayments show their type rather than a category.
        iconOptions.placeHolder = Bill::getBillTitle(task.type, nullptr, -1, false).left(1);
    } else {
        url = data.category && data.category->icon && !data.category->icon->isEmpty()
                  ? *data.category->icon
                  : QStringLiteral("cateic_other.png");
        // Until the category's picture is there, or when it cannot be had,
        // the category's first letter stands in, as in every category row.
        if (data.category && data.category->name)
            iconOptions.placeHolder = data.category->name->left(1);
    }
    top->addWidget(buildCircleImage(kIconSize, theme.hintColor, url, QColor(Qt::white), iconOptions, this), 0,
                   Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    // The category name follows the type title after a hyphen. The gaps around the hyphen come
    // from the language's own spacing text, so they may be empty.
    QString title = Bill::getBillTitle(task.type, nullptr, -1, false);
    if (data.category && data.category->name)
        title += S::common_money_space() + QLatin1Char('-') + S::common_money_space() + *data.category->name;
    m_title = new PlainLabel(title, this);
    m_title->setObjectName(QStringLiteral("repeat_task_title"));
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    m_title->setFont(titleFont);
    titles->addWidget(m_title);
    if (data.remark && !data.remark->isEmpty()) {
        QLabel* remark = smallLabel(*data.remark, this);
        remark->setWordWrap(true);
        titles->addWidget(remark);
    }
    // The stretch gives the titles all the width left over, which holds the badge at the right
    // edge and lets long titles wrap.
    top->addLayout(titles, 1);
    auto* badge = new StatusBadgeWidget(badgeText(task.status), badgeColor(task.status), this);
    m_badge = badge;
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    column->addSpacing(kMargin);

    // Amount on the left, runs on the right.
    auto* figures = new QHBoxLayout;
    figures->setSpacing(8);
    auto* moneyColumn = new QVBoxLayout;
    moneyColumn->setSpacing(2);
    moneyColumn->addWidget(smallLabel(S::repeattask_money(), this));
    auto* moneyRow = new QHBoxLayout;
    moneyRow->setSpacing(0);
    m_money = boldLabel(totalText(task), 18, getBillColor(task.type), this);
    m_money->setObjectName(QStringLiteral("repeat_task_money"));
    // Aligned by baseline because the amount and the fee have different text sizes but should read
    // as one line.
    moneyRow->addWidget(m_money, 0, Qt::AlignBaseline);
    // The same test as in feeText, so no label is made for an empty text.
    if (data.fee != 0) {
        m_fee = new PlainLabel(feeText(task), this);
        m_fee->setObjectName(QStringLiteral("repeat_task_fee"));
        TextStyle feeStyle;
        feeStyle.size = 14;
        // Borrows the colours of bill types: type 0 for a fee, type 1 for a coupon.
        feeStyle.color = getBillColor(data.fee > 0 ? 0 : 1);
        applyTextStyle(m_fee, feeStyle);
        moneyRow->addWidget(m_fee, 0, Qt::AlignBaseline);
    }
    // Takes up the spare width, so the fee stays right behind the amount instead of drifting away
    // from it.
    moneyRow->addStretch(1);
    moneyColumn->addLayout(moneyRow);
    figures->addLayout(moneyColumn, 1);
    auto* countColumn = new QVBoxLayout;
    countColumn->setSpacing(2);
    countColumn->addWidget(smallLabel(S::repeattask_count(), this), 0, Qt::AlignRight);
    // A task without a run count shows 0.
    countColumn->addWidget(boldLabel(QString::number(task.count.value_or(0)), 18, std::nullopt, this), 0,
                           Qt::AlignRight);
    figures->addLayout(countColumn);
    column->addLayout(figures);
    column->addSpacing(kMargin);

    auto* divider = new QWidget(this);
    divider->setFixedHeight(1);
    // A plain widget paints no background by itself; with this set, it fills its one-pixel height
    // with the palette's Window colour chosen below.
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, theme.dividerColor);
    divider->setPalette(dividerPalette);
    column->addWidget(divider);
    column->addSpacing(8);

    // Rule, end and status line; the menu button.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(2);
    QLabel* rule = smallLabel((data.repeat ? getRepeatDescription(*data.repeat) : QString()) +
                                  S::common_comma() + getRepeatEnd(data.end),
                              this);
    rule->setObjectName(QStringLiteral("repeat_task_rule"));
    rule->setWordWrap(true);
    lines->addWidget(rule);
    if (const std::optional<QString> status = statusLineText(task)) {
        m_statusLine = smallLabel(*status, this);
        m_statusLine->setObjectName(QStringLiteral("repeat_task_status_line"));
        m_statusLine->setWordWrap(true);
        lines->addWidget(m_statusLine);
    }
    bottom->addLayout(lines, 1);
    auto* menu = new QToolButton(this);
    menu->setObjectName(QStringLiteral("repeat_task_menu"));
    menu->setToolTip(S::repeattask_bill_record2());
    // Reads the theme's colour anew on each call, so the same function serves for the first icon
    // and for a repaint under another theme.
    const auto paintMenuIcon = [menu] {
        menu->setIcon(KitIcon::assetPixmap(QStringLiteral("assets/icons/ic_more_vert.svg"),
                                           ThemeHelper::currentTheme().hintColor, 20));
    };
    paintMenuIcon();
    new ThemeChangeWatcher(menu, paintMenuIcon);
    menu->setIconSize(QSize(20, 20));
    menu->setMinimumSize(32, 28);
    menu->setStyleSheet(
        QStringLiteral("QToolButton{border:1px solid %1;border-radius:6px;background:transparent;}")
            .arg(theme.dividerColor.name(QColor::HexArgb)));
    // The callback may be empty, and calling an empty std::function throws, hence the test inside
    // the handler.
    connect(menu, &QToolButton::clicked, this, [onMenu = std::move(onMenu)] {
        if (onMenu)
            onMenu();
    });
    m_menu = menu;
    bottom->addWidget(menu, 0, Qt::AlignVCenter);
    column->addLayout(bottom);
}

void RepeatTaskItemWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The bottom is not inset because the next card in a column brings its own top margin, so the
    // gap between two cards is 12 and not 24. A widget of 300 by 150 paints a card of 276 by 138
    // that begins at (12, 12).
    buildCardBg().paint(painter, QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, 0));
}

void RepeatTaskItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Acting on release lets the user cancel by dragging off before letting go. The area tested is
    // the whole widget, margins included. Other buttons, releases outside and cards without a
    // callback go to the base class.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        m_onTap();
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace zv
