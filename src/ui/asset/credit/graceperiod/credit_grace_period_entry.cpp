/*
 * Shows a single card from the shared rows of GracePeriodState and opens the full list on a tap.
 * Data arrives by one path: the first start and the "grace_period.refresh" event ask the state to
 * reload, and its rowsChanged signal brings refresh() to redraw the row. m_shown records whether
 * there is anything to show and also drives the widget's visibility, so valueText() and isShown()
 * agree with the last refresh.
 */
#include "ui/asset/credit/graceperiod/credit_grace_period_entry.h"

#include "core/responsive.h"
#include "i18n/s.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/credit/graceperiod/grace_period_list_page.h"
#include "ui/asset/credit/graceperiod/grace_period_state.h"
#include "ui/kit/elided_label.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/show_sheet.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>

namespace zv {

CreditGracePeriodEntry::CreditGracePeriodEntry(Key key, QWidget* parent) : BasePage(key, parent)
{
    setObjectName(QStringLiteral("CreditGracePeriodEntry"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row = new TapSurface(this);
    m_row->setBottomLine(0.5);
    auto* row = new QHBoxLayout(m_row);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(
        new AssetIconWidget(QString(), QStringLiteral("assets/icons/credit_grace_period.svg"), m_row));
    auto* title = new PlainLabel(S::grace_period_today(), m_row);
    QFont font = title->font();
    font.setPixelSize(16);
    title->setFont(font);
    // On a phone the title wraps onto a second line, leaving the card's name
    // the room it needs; only a long name is cut, and never the days.
    title->setWordWrap(true);
    row->addWidget(title, 1);
    // The days are what the row is for: a long card name gives way, the
    // days never do.
    auto* value = new QHBoxLayout;
    value->setSpacing(4);
    m_value = new ElidedLabel(QString(), m_row);
    m_value->setObjectName(QStringLiteral("gracePeriodValue"));
    value->addWidget(m_value, 0, Qt::AlignRight);
    m_days = new PlainLabel(m_row);
    m_days->setObjectName(QStringLiteral("gracePeriodDays"));
    value->addWidget(m_days);
    row->addLayout(value);
    m_row->setOnTap([this] { openList(); });
    outer->addWidget(m_row);
    connect(&GracePeriodState::instance(), &GracePeriodState::rowsChanged, this,
            &CreditGracePeriodEntry::refresh);
}

BasePage::EventHandlers CreditGracePeriodEntry::initEventBus()
{
    // The handler only asks for a reload; the redraw follows through the rowsChanged connection
    // made in the constructor.
    return {{QStringLiteral("grace_period.refresh"),
             [](const QVariant&) { GracePeriodState::instance().reload(); }}};
}

void CreditGracePeriodEntry::initState()
{
    GracePeriodState::instance().reload();
    // Called directly too, so the first display does not depend on the reload emitting
    // rowsChanged.
    refresh();
}

QString CreditGracePeriodEntry::valueText() const
{
    // The labels keep their last texts while the entry is hidden, so the flag has to be tested
    // before they are read.
    if (!m_shown)
        return QString();
    return m_days->text().isEmpty() ? m_value->text() : m_value->text() + QLatin1Char(' ') + m_days->text();
}

void CreditGracePeriodEntry::refresh()
{
    const std::optional<QList<GracePeriod>>& rows = GracePeriodState::instance().rows();
    // Rows not yet set and an empty list are treated alike: the whole entry disappears.
    m_shown = rows && !rows->isEmpty();
    setVisible(m_shown);
    if (!m_shown)
        return;
    // The first enabled row wins and no days are compared, so the order of the shared rows decides
    // which card is shown. With the first card disabled and the second enabled, the second one
    // appears.
    const GracePeriod* best = nullptr;
    for (const GracePeriod& row : *rows) {
        if (row.remindEnabled) {
            best = &row;
            break;
        }
    }
    const ThemeData& theme = ThemeHelper::currentTheme();
    if (!best) {
        m_value->setText(QStringLiteral("--"));
        // The text is cleared as well as hidden, because valueText() tests it to decide whether to
        // append the days; otherwise "--" would be followed by the days of an earlier card.
        m_days->clear();
        m_days->hide();
        applyTextStyle(m_value, theme.bodySmall);
        return;
    }
    m_value->setText(best->asset.name);
    m_days->setText(QString::number(best->currentDays) + S::common_money_space() + S::register_day_suffix());
    m_days->show();
    applyTextStyle(m_value, theme.bodyMedium);
    applyTextStyle(m_days, theme.bodyMedium);
}

void CreditGracePeriodEntry::openList()
{
    SheetOptions options;
    // Phones get a plain sheet, larger windows a dialog.
    options.showAsDialog = !Responsive::isMobile(QSizeF(window()->size()));
    openSheet(
        this, [](QWidget*) { return BasePage::create<GracePeriodListPage>(); }, options);
}

} // namespace zv
