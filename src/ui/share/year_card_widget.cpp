#include "ui/share/year_card_widget.h"

#include "core/date_utils.h"
#include "core/responsive.h"
#include "i18n/s.h"
#include "net/account_manager.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/share/card_data_item_widget.h"
#include "ui/share/year_card_avatar_widget.h"
#include "ui/share/year_card_footer.h"
#include "ui/share/year_card_star_widget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>
#include <QVBoxLayout>

#include <cmath>

namespace zv {

namespace {

constexpr int kItemGap = 12;
constexpr int kGridBottom = 24;

} // namespace

YearCardWidget::Sizes YearCardWidget::sizesFor(bool small)
{
    if (small)
        return {16, 24, 4, 56, 3.0};
    return {24, 36, 12, 64, 2.6};
}

bool YearCardWidget::isSmall(const QSizeF& window)
{
    return Responsive::isSmallPhone(window);
}

QString YearCardWidget::registrationText(const YearCardConfig& config)
{
    // The date and the count stand a space apart from the words, but no
    // space goes before a comma ("Since 2021-03-08, I've been using ...").
    QString text;
    for (const QString& part : {S::share_card_reg_start_prefix(), time2Date(config.regTime),
                                S::share_card_reg_start_prefix2(), QString::number(config.usedDayCount),
                                S::share_card_reg_start_suffix()}) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        const bool punctuation = trimmed.front().isPunct();
        if (!text.isEmpty() && !punctuation)
            text += QLatin1Char(' ');
        text += trimmed;
    }
    return text;
}

YearCardWidget::YearCardWidget(const YearCardConfig& config, const YearCardTheme& theme, bool small,
                               QWidget* parent)
    : QWidget(parent), m_theme(theme), m_small(small), m_sizes(sizesFor(small))
{
    setObjectName(QStringLiteral("year_card"));
    // As tall as its content, never stretched by the page.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: year, sparkles and registration on the left, avatar on the right.
    auto* header = new QHBoxLayout();
    header->setContentsMargins(m_sizes.sideMargin, m_sizes.headerInset, m_sizes.sideMargin,
                               m_sizes.headerInset);
    header->setSpacing(12);
    auto* left = new QVBoxLayout();
    left->setSpacing(0);
    auto* titleRow = new QHBoxLayout();
    titleRow->setSpacing(0);
    m_title =
        new PlainLabel(QString::number(config.year) + QLatin1Char(' ') + S::share_card_title_year(), this);
    m_title->setObjectName(QStringLiteral("year_card_title"));
    applyTextStyle(m_title, TextStyle{theme.color, 20, QFont::Bold});
    // A narrow card wraps the title rather than cutting it.
    m_title->setWordWrap(true);
    // The title takes the width it is allowed (layoutItems), the star
    // follows it and the rest of the row stays empty.
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    titleRow->addWidget(m_title, 1, Qt::AlignVCenter);
    m_star = new YearCardStarWidget(theme.color, this);
    titleRow->addWidget(m_star, 0, Qt::AlignVCenter);
    titleRow->addStretch(0);
    left->addLayout(titleRow);
    left->addSpacing(m_sizes.titleGap);
    m_registration = new QLabel(this);
    m_registration->setObjectName(QStringLiteral("year_card_registration"));
    m_registration->setTextFormat(Qt::RichText);
    m_registration->setWordWrap(true);
    m_registration->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_registration->setText(QStringLiteral("<div style=\"line-height:150%\">") +
                            registrationText(config).toHtmlEscaped() + QStringLiteral("</div>"));
    applyTextStyle(m_registration, TextStyle{theme.color, 16, QFont::Bold});
    left->addWidget(m_registration);
    header->addLayout(left, 1);
    const std::optional<User>& user = AccountManager::instance().user();
    const QString url = user ? user->avatar.value_or(QString()) : QString();
    const QString name = user ? user->name.value_or(QString()) : QString();
    // The red theme's colour is white: its initial takes the card's red.
    const QColor initialColor = theme.color.lightness() > 200 ? theme.bgColor : QColor(Qt::white);
    m_avatar = new YearCardAvatarWidget(m_sizes.avatarSize, url, name, theme.color, initialColor, this);
    header->addWidget(m_avatar, 0, Qt::AlignVCenter);
    column->addLayout(header);

    m_grid = new QWidget(this);
    m_grid->setObjectName(QStringLiteral("year_card_items"));
    for (const CardDataItem& item : config.getItems()) {
        auto* w = new CardDataItemWidget(item, theme, m_grid);
        m_items.append(w);
    }
    column->addWidget(m_grid);
    column->addSpacing(kGridBottom);

    m_footer = new YearCardFooter(theme.footerFill(), m_sizes.sideMargin, this);
    column->addWidget(m_footer);
    layoutItems();
}

void YearCardWidget::setCornerRadius(double radius)
{
    m_radius = radius;
    m_footer->setBottomRadius(radius);
    update();
}

void YearCardWidget::layoutItems()
{
    // Wrapped header texts take the height their width needs; the card is
    // as tall as its content, whatever its parent's layout asks of it.
    const int headerText = qMax(1, width() - 2 * m_sizes.sideMargin - m_avatar->width() - 12);
    const int titleWidth = qMax(1, qMin(QFontMetrics(m_title->font()).horizontalAdvance(m_title->text()) + 2,
                                        headerText - m_star->width()));
    // Widths are only upper bounds: a bound set for this width must not
    // keep the card from getting narrower (a scroll bar that shows).
    m_title->setMinimumWidth(1);
    m_title->setMaximumWidth(titleWidth);
    m_title->setFixedHeight(m_title->heightForWidth(titleWidth));
    QTextDocument text;
    text.setDocumentMargin(0);
    text.setDefaultFont(m_registration->font());
    text.setHtml(m_registration->text());
    text.setTextWidth(headerText);
    m_registration->setMinimumWidth(1);
    m_registration->setMaximumWidth(headerText);
    m_registration->setFixedHeight(int(std::ceil(text.size().height())) + 2);

    const int inner = qMax(0, width() - 2 * m_sizes.sideMargin);
    const double itemW = (inner - kItemGap) / 2.0;
    const int ratioH = qMax(1, int(std::ceil(itemW / m_sizes.itemAspect)));
    int y = 0;
    for (int first = 0; first < m_items.size(); first += 2) {
        // The ratio sets the height unless a wrapped title needs more.
        int rowH = ratioH;
        for (int i = first; i < qMin(first + 2, int(m_items.size())); ++i)
            rowH = qMax(rowH, m_items.at(i)->contentHeight(int(itemW)));
        for (int c = 0; c < 2 && first + c < m_items.size(); ++c) {
            const int x = m_sizes.sideMargin + int(std::round(c * (itemW + kItemGap)));
            const int nextX = m_sizes.sideMargin + int(std::round(c * (itemW + kItemGap) + itemW));
            m_items.at(first + c)->setGeometry(x, y, nextX - x, rowH);
        }
        y += rowH + kItemGap;
    }
    m_grid->setFixedHeight(qMax(0, y - kItemGap));
}

void YearCardWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutItems();
}

bool YearCardWidget::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        layoutItems();
    return handled;
}

void YearCardWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    if (m_radius > 0)
        shape.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    else
        shape.addRect(QRectF(rect()));
    // The background is laid over white, so the light themes stay light on a dark page.
    painter.fillPath(shape, Qt::white);
    painter.fillPath(shape, m_theme.bgColor);
}

} // namespace zv
