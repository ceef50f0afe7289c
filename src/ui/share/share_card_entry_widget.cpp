/*
 * Offers the yearly report as a tappable banner around the turn of the year. The selected period
 * and the clock's date go through `shareVisibleYear`, and the result, kept in `m_shownYear`,
 * decides the label, the visibility and whether `open` does anything. It is worked out at
 * construction, when the date filter changes and in `setParams`. A tap hands the latest params to
 * a new share card page.
 */
#include "ui/share/share_card_entry_widget.h"

#include "core/clock.h"
#include "i18n/s.h"
#include "model/filter/date_filter.h"
#include "ui/kit/base_page.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/page_helpers.h"
#include "ui/share/share_card_page.h"
#include "ui/statistics/stat_page_state.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kEntryGapAbove = 12;
constexpr int kEntryShadowBlur = 15;
constexpr double kEntryCorner = 8;

} // namespace

ShareCardEntryWidget::ShareCardEntryWidget(const StatPageState& selection, QWidget* parent)
    : QWidget(parent), m_selection(selection)
{
    setObjectName(QStringLiteral("share_card_entry"));
    auto* column = new QVBoxLayout(this);
    // The margin above also gives the shadow room to show: its widest ring reaches 8.5 px beyond
    // the box, within these 12.
    column->setContentsMargins(0, kEntryGapAbove, 0, 0);
    m_surface = new TapSurface(this);
    m_surface->setObjectName(QStringLiteral("share_card_entry_surface"));
    m_surface->setCorners(CornerRadii::all(kEntryCorner));
    m_surface->setAnimatesFill(true);
    m_surface->setCursor(Qt::PointingHandCursor);
    m_surface->setOnTap([this] { open(); });
    auto* row = new QHBoxLayout(m_surface);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(0);
    const ThemeData& theme = ThemeHelper::currentTheme();
    m_yearLabel = new QLabel(m_surface);
    m_yearLabel->setObjectName(QStringLiteral("share_card_entry_year"));
    m_yearLabel->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_yearLabel, TextStyle{theme.scheme.secondary, 18, QFont::Bold});
    m_titleLabel = new QLabel(QStringLiteral(" ") + S::share_card_year_entry(), m_surface);
    m_titleLabel->setObjectName(QStringLiteral("share_card_entry_title"));
    applyTextStyle(m_titleLabel, TextStyle{theme.scheme.secondary, theme.bodyMedium.size, QFont::Normal});
    row->addStretch(1);
    row->addWidget(m_yearLabel);
    row->addWidget(m_titleLabel);
    row->addStretch(1);
    column->addWidget(m_surface);

    // The signal only reports later changes, so the direct call below sets the first state.
    connect(&m_selection, &StatPageState::dateFilterChanged, this, &ShareCardEntryWidget::updateVisibility);
    updateVisibility();
}

int ShareCardEntryWidget::shareVisibleYear(const DateFilter& period, const QDate& today)
{
    // A period with a month set is not a whole year and gets no banner, nor does a year of 0 or
    // below.
    if (period.year <= 0 || period.month > 0)
        return -1;
    if (period.year > today.year())
        return -1;
    // On 10 January 2025 the periods 2024 and 2020 are offered as they are, while 2025 gives -1.
    if (today.month() == 1)
        return period.year < today.year() ? period.year : -1;
    // Later years are already ruled out, so on 25 December 2024 both 2024 and 2023 come back
    // unchanged; a day earlier they fall through to -1.
    if (today.month() == 12 && today.day() >= 25)
        return period.year;
    return -1;
}

void ShareCardEntryWidget::setParams(ShareCardParams params)
{
    m_params = std::move(params);
    updateVisibility();
}

void ShareCardEntryWidget::updateVisibility()
{
    m_shownYear = shareVisibleYear(m_selection.dateFilter(), Clock::instance().now().date());
    if (m_shownYear >= 1)
        m_yearLabel->setText(QStringLiteral("\U0001F389 ") + QString::number(m_shownYear));
    setVisible(m_shownYear >= 1);
}

void ShareCardEntryWidget::open()
{
    // `open` is public and can be called while the banner is hidden.
    if (m_shownYear < 1)
        return;
    gotoPage(this, BasePage::create<ShareCardPage>(m_params));
}

void ShareCardEntryWidget::paintEvent(QPaintEvent*)
{
    // The soft shadow around the box: rings fading out over the blur.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(m_surface->geometry());
    QColor shadow = isDarkTheme(this) ? QColor(0x42, 0x42, 0x42) : QColor(0xE0, 0xE0, 0xE0);
    painter.setPen(Qt::NoPen);
    constexpr int steps = 6;
    for (int i = steps; i >= 1; --i) {
        // Drawn from the widest ring inwards: i = 6 grows the box by 8.5 px at alpha 0.037, i = 1
        // by 2.25 px at 0.22. The rings overlap, so the shadow darkens towards the box.
        const double grow = 1 + double(kEntryShadowBlur) / 2 * i / steps;
        QColor c = shadow;
        c.setAlphaF(0.22 * (1.0 - double(i - 1) / steps));
        painter.setBrush(c);
        painter.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), kEntryCorner + grow,
                                kEntryCorner + grow);
    }
}

} // namespace zv
