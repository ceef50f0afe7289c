/*
 * Hosts one replaceable content widget on a card with rounded bottom corners and can fade the
 * whole panel in and out. rebuild() swaps in whatever buildContent() returns, and the size
 * functions answer from that content. Fading exists only once setAnimation() has received an
 * animation; until then setOpen() just records the state. buildDatePeriodChoices() makes a date
 * section from the labels, states and callbacks it is given.
 */
#include "ui/search/base_filter_panel.h"

#include "i18n/s.h"
#include "ui/kit/display/animation_utils.h"
#include "ui/kit/display/flow_layout.h"
#include "ui/search/date_period_choices.h"
#include "ui/search/filter_date_period_button.h"
#include "ui/theme/theme_helper.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

// The column starts empty; content arrives with the first rebuild().
BaseFilterPanel::BaseFilterPanel(QWidget* parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

BaseFilterPanel::~BaseFilterPanel() = default;

void BaseFilterPanel::setAnimation(QVariantAnimation* slide)
{
    m_slide = slide;
    // The effect and the fade are made once, at the first non-null animation; later calls only
    // replace the stored pointer.
    if (!slide || m_fade)
        return;
    m_effect = new QGraphicsOpacityEffect(this);
    // Starts from the state recorded so far, so a panel opened earlier does not vanish when the
    // effect is attached.
    m_effect->setOpacity(m_open ? 1.0 : 0.0);
    setGraphicsEffect(m_effect);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(kFadeMs);
    m_fade->setEasingCurve(AnimationUtils::easeInOut());
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { m_effect->setOpacity(v.toDouble()); });
}

void BaseFilterPanel::setOpen(bool open)
{
    // A repeated call with the same state must not restart a running fade.
    if (m_open == open)
        return;
    m_open = open;
    if (!m_fade)
        return;
    m_fade->stop();
    // Starts from the opacity shown now, so a reversal in mid-fade does not jump: closing at 0.4
    // runs from 0.4 to 0, not from 1. The duration stays the same for the shorter distance.
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(open ? 1.0 : 0.0);
    m_fade->start();
}

double BaseFilterPanel::opacity() const
{
    // Without an effect the panel is drawn at full strength whether open or not.
    return m_effect ? m_effect->opacity() : 1.0;
}

void BaseFilterPanel::rebuild()
{
    QWidget* next = buildContent();
    if (m_content) {
        m_column->removeWidget(m_content);
        // The old content remains a child of the panel until the event loop deletes it, so it is
        // hidden at once. The delayed deletion lets a handler of one of its own children call
        // rebuild().
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    if (next)
        m_column->addWidget(next);
    // Tells the parent layout to ask for the size again, as the hints below depend on the content.
    updateGeometry();
}

QLabel* BaseFilterPanel::groupTitle(const QString& text, QWidget* parent)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont f = label->font();
    f.setPixelSize(15);
    f.setWeight(QFont::Bold);
    label->setFont(f);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, theme.bodyLarge.color);
    label->setPalette(pal);
    return label;
}

bool BaseFilterPanel::hasHeightForWidth() const
{
    return m_content && m_content->hasHeightForWidth();
}

int BaseFilterPanel::heightForWidth(int width) const
{
    if (!m_content)
        return 0;
    // Content with wrapping parts needs more height when narrow; content without that trait has
    // its hinted height at every width.
    return m_content->hasHeightForWidth() ? m_content->heightForWidth(width) : m_content->sizeHint().height();
}

QSize BaseFilterPanel::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QSize(0, 0);
}

void BaseFilterPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    // The side stops one radius short and the curve uses the corner itself as control point. In a
    // 300 by 200 panel with a radius of 10, the right side ends at y = 190 and the curve reaches
    // the bottom edge at x = 290.
    path.lineTo(r.right(), r.bottom() - kRadius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - kRadius, r.bottom()));
    path.lineTo(r.left() + kRadius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - kRadius));
    path.closeSubpath();
    p.fillPath(path, ThemeHelper::currentTheme().cardColor);
}

QWidget* BaseFilterPanel::buildDatePeriodChoices(const DatePeriodChoices& choices)
{
    constexpr int kChipGap = 16;
    const ThemeData& theme = ThemeHelper::currentTheme();
    // Parented to the panel for ownership only; the caller still has to place the returned box in
    // a layout.
    auto* box = new QWidget(this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(choices.margins);
    column->setSpacing(12);

    column->addWidget(groupTitle(S::bill_time(), box));
    auto* presets = new QWidget(box);
    auto* flow = new FlowLayout(presets, kChipGap, 10);
    for (DatePreset::Kind preset : DatePreset::kinds()) {
        // Copied because the chip's callback runs long after this function, when the `choices`
        // reference may no longer be valid.
        auto onPreset = choices.onPreset;
        auto* chip = new FilterDatePeriodButton([onPreset, preset] { onPreset(preset); },
                                                choices.presetLabel(preset), choices.isPresetSelected(preset),
                                                std::nullopt, presets);
        // The preset's number completes the object name, so each chip can be found by its kind.
        chip->setObjectName(choices.presetNamePrefix + QString::number(int(preset)));
        flow->addWidget(chip);
    }
    column->addWidget(presets);

    column->addWidget(groupTitle(S::date_title_custom(), box));
    auto* custom = new QHBoxLayout;
    custom->setContentsMargins(0, 0, 0, 0);
    custom->setSpacing(choices.customSpacing);
    auto* start = new FilterDatePeriodButton(choices.onStart, choices.startLabel, choices.hasStart,
                                             theme.hintColor, box);
    start->setObjectName(choices.startName);
    auto* end =
        new FilterDatePeriodButton(choices.onEnd, choices.endLabel, choices.hasEnd, theme.hintColor, box);
    end->setObjectName(choices.endName);
    custom->addWidget(start);
    custom->addWidget(new QLabel(choices.separator, box));
    custom->addWidget(end);
    // Takes up the spare width, keeping the two dates at the start and pushing the confirm button,
    // if there is one, to the far end.
    custom->addStretch(1);
    // The button is left out rather than disabled, so the content has to be built again when
    // `canConfirm` changes.
    if (choices.canConfirm) {
        auto* confirm =
            new FilterDatePeriodButton(choices.onConfirm, S::common_confirm(), true, std::nullopt, box);
        confirm->setObjectName(choices.confirmName);
        custom->addWidget(confirm);
    }
    column->addLayout(custom);
    return box;
}

} // namespace zv
