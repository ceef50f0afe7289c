/*
 * Draws the period section as a card that is thrown away and built again on every periodChanged
 * signal. The chips change nothing in the widget themselves: a tap or a picked date goes to
 * StatFilterPanelState, whose signal brings control back to rebuild(). All selection marks and
 * date texts are therefore read from the state at build time. Chip pointers obtained from this
 * panel are good only until the next rebuild.
 */
#include "ui/statistics/filter/stat_filter_time_panel.h"

#include "core/date_time_extension.h"
#include "i18n/s.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/picker/cupertino_date_picker.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/statistics/filter/stat_filter_card.h"
#include "ui/theme/theme_helper.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zv {

namespace {

// The name is the only link between a preset and its chip: presetChip() looks it up, and rebuild()
// uses it to return the focus. The preset with value 2 gives "stat_preset_2".
QString presetName(StatFilterPanelState::Preset preset)
{
    return QStringLiteral("stat_preset_") + QString::number(int(preset));
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    f.setPixelSize(15);
    label->setFont(f);
    return label;
}

} // namespace

StatFilterTimePanel::StatFilterTimePanel(StatFilterPanelState& state, std::optional<DateFilter> initFilter,
                                         QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("stat_filter_time_panel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    rebuild();
    connect(&m_state, &StatFilterPanelState::periodChanged, this, &StatFilterTimePanel::rebuild);
    if (initFilter) {
        // The page's period is taken once the section has drawn; until then
        // the panel shows all time.
        QPointer<StatFilterTimePanel> self(this);
        // A zero timer fires once control is back in the event loop. The filter is captured by
        // value because the constructor's parameter is gone by then. applyInitFilter() then
        // signals periodChanged, which rebuilds the card with the page's period.
        QTimer::singleShot(0, this, [self, initial = *initFilter] {
            if (self)
                self->m_state.applyInitFilter(initial);
        });
    }
}

FilterDatePeriodButton* StatFilterTimePanel::presetChip(StatFilterPanelState::Preset preset) const
{
    // The search starts at the current card, not at the panel, since a replaced card waiting for
    // deletion is still a child of the panel and holds chips with the same names.
    return m_body ? m_body->findChild<FilterDatePeriodButton*>(presetName(preset)) : nullptr;
}

void StatFilterTimePanel::rebuild()
{
    // Keep the keyboard focus on the chip that had it.
    QString focused;
    if (m_body) {
        // The name is read before the card is hidden, because hiding a widget takes the focus away
        // from it. A name is kept rather than a pointer, as the chip itself is about to go.
        if (QWidget* f = m_body->focusWidget(); f && m_body->isAncestorOf(f))
            focused = f->objectName();
        m_body->hide();
        // A rebuild often runs inside the click handler of a chip on this very card. Deleting the
        // card at once would destroy that chip while its handler is still running, so deletion is
        // left to the event loop.
        m_body->deleteLater();
    }
    // These pointed at chips of the old card. The confirm chip is not always created again below,
    // so without the reset its pointer could outlive the chip.
    m_start = m_end = m_confirm = nullptr;
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* card = new StatFilterCard(true, true, this);
    card->setObjectName(QStringLiteral("stat_filter_time_card"));
    m_body = card;
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(heading(S::export_date_range(), card));

    auto* presets = new QWidget(card);
    auto* flow = new FlowLayout(presets, 16, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    const DateFilter& period = m_state.period();
    for (StatFilterPanelState::Preset preset : DatePreset::kinds()) {
        // Whether a chip is selected is worked out from the current period, not remembered from
        // the last tap, so a period set by the page or by a custom range is reflected too.
        auto* chip = new FilterDatePeriodButton([this, preset] { m_state.choosePreset(preset); },
                                                DatePreset::label(preset),
                                                DatePreset::matches(preset, period), std::nullopt, presets);
        chip->setObjectName(presetName(preset));
        chip->setOutlined(true);
        chip->setFocusPolicy(Qt::StrongFocus);
        flow->addWidget(chip);
    }
    column->addWidget(presets);

    auto* line = new QFrame(card);
    line->setFrameShape(QFrame::HLine);
    line->setFixedHeight(1);
    QPalette linePalette = line->palette();
    // A plain QFrame line is drawn in the WindowText colour, so the divider colour goes into that
    // role.
    linePalette.setColor(QPalette::WindowText, theme.dividerColor);
    line->setPalette(linePalette);
    column->addWidget(line);
    column->addWidget(heading(S::date_title_custom(), card));

    const std::optional<DateFilter>& custom = m_state.customFilter();
    // Each date is optional by itself. With a start of 3 May and no end, the start chip shows the
    // date as selected while the end chip keeps its placeholder.
    const std::optional<QDateTime> start = custom ? custom->start : std::nullopt;
    const std::optional<QDateTime> end = custom ? custom->end : std::nullopt;
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_start = new FilterDatePeriodButton(
        [this] { pickStart(); }, start ? DateTimeExtension::formattedDate(*start) : S::common_start_date(),
        start.has_value(), theme.hintColor, card);
    m_start->setObjectName(QStringLiteral("stat_custom_start"));
    m_start->setOutlined(true);
    m_start->setFocusPolicy(Qt::StrongFocus);
    m_end = new FilterDatePeriodButton([this] { pickEnd(); },
                                       end ? DateTimeExtension::formattedDate(*end) : S::common_end_date(),
                                       end.has_value(), theme.hintColor, card);
    m_end->setObjectName(QStringLiteral("stat_custom_end"));
    m_end->setOutlined(true);
    m_end->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(m_start);
    row->addWidget(new QLabel(QStringLiteral(" ~ "), card));
    row->addWidget(m_end);
    row->addStretch(1);
    // On the phone page this is always false, as checkCustomFilter() already takes a complete
    // range there as the period.
    if (m_state.canConfirmCustom()) {
        m_confirm = new FilterDatePeriodButton([this] { m_state.confirmCustom(); }, S::common_confirm(), true,
                                               std::nullopt, card);
        m_confirm->setObjectName(QStringLiteral("stat_custom_confirm"));
        m_confirm->setFocusPolicy(Qt::StrongFocus);
        row->addWidget(m_confirm);
    }
    column->addLayout(row);
    // The old card may still be in this layout until it is deleted, but a hidden widget takes up
    // no room in it.
    layout()->addWidget(card);
    if (!focused.isEmpty()) {
        // The name may have no match now, for example when the Confirm chip had the focus and the
        // new card has none. The focus is then not restored.
        if (auto* again = card->findChild<QWidget*>(focused))
            again->setFocus();
    }
}

void StatFilterTimePanel::pickStart()
{
    const std::optional<DateFilter>& custom = m_state.customFilter();
    // The picker's callback may come after the panel has been destroyed, so it holds a guarded
    // pointer that turns null instead of a bare `this`.
    QPointer<StatFilterTimePanel> self(this);
    showCupertinoDatePicker(this, custom ? custom->start : std::nullopt, [self](const QDateTime& date) {
        if (self)
            self->m_state.checkCustomFilter(date, true);
    });
}

void StatFilterTimePanel::pickEnd()
{
    const std::optional<DateFilter>& custom = m_state.customFilter();
    QPointer<StatFilterTimePanel> self(this);
    // Works like pickStart(), except that the false passed below makes checkCustomFilter() drop a
    // start that lies after the picked end.
    showCupertinoDatePicker(this, custom ? custom->end : std::nullopt, [self](const QDateTime& date) {
        if (self)
            self->m_state.checkCustomFilter(date, false);
    });
}

} // namespace zv
