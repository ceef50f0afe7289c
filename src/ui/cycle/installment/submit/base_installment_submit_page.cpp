/*
 * Draws the numbered step bar shared by the installment editor's steps and holds the reference to
 * the state they all fill. `buildPageIndicator` lays out three step items with lines between them;
 * circles, labels and lines take their colours from the theme and follow a theme change. The bar
 * is fixed once built: another step needs a new bar, not an update of the old one.
 */
#include "ui/cycle/installment/submit/base_installment_submit_page.h"

#include "i18n/s.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kStepCircle = 24;

/// The colour of a step's circle and label: the brand colour for the step
/// shown, the theme's hint colour for the others.
QColor stepColour(const ThemeData& theme, bool current)
{
    QColor color = current ? theme.scheme.secondary : theme.hintColor;
    // The steps not shown are also faded to 80 %, so they stand back behind the current one.
    if (!current)
        color.setAlphaF(0.8);
    return color;
}

/// The numbered circle of one step, in the colour of the theme it is painted in.
class StepCircle final : public QWidget
{
public:
    StepCircle(int number, bool current, QWidget* parent)
        : QWidget(parent), m_number(number), m_current(current)
    {
        setFixedSize(kStepCircle, kStepCircle);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The colour is looked up on each paint, so a plain `update()` is enough to follow a new
        // theme.
        p.setBrush(stepColour(ThemeHelper::currentTheme(), m_current));
        p.drawEllipse(rect());
        p.setPen(Qt::white);
        QFont f = font();
        f.setPixelSize(13);
        f.setWeight(QFont::DemiBold);
        p.setFont(f);
        p.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }

private:
    int m_number;
    bool m_current;
};

// `index` counts from 0 and also names the widget, while the circle shows `index + 1`: item 0 is
// "installment_step_0" with a 1 in it.
QWidget* stepItem(int index, bool current, const QString& label, QWidget* parent)
{
    auto* item = new QWidget(parent);
    item->setObjectName(QStringLiteral("installment_step_%1").arg(index));
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* circle = new StepCircle(index + 1, current, item);
    // The circle has no other cue to repaint on a theme change, as its colour is not in its
    // palette.
    new ThemeChangeWatcher(circle, [circle] { circle->update(); });
    column->addWidget(circle, 0, Qt::AlignHCenter);
    auto* text = new PlainLabel(label, item);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    applyThemedTextStyle(text, [current](const ThemeData& theme) {
        return TextStyle{stepColour(theme, current), 12, QFont::Normal};
    });
    column->addWidget(text);
    return item;
}

// The thin line between two steps, level with the circles' middle.
QWidget* stepLine(QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* box = new QVBoxLayout(holder);
    // Half of the 24 pixel circle gives a top margin of 12, where the circle's middle lies when
    // both are aligned to the top of the row.
    box->setContentsMargins(0, kStepCircle / 2, 0, 0);
    auto* line = new QWidget(holder);
    line->setFixedHeight(1);
    line->setMinimumWidth(12);
    line->setAutoFillBackground(true);
    // The line's colour is held in its palette, so a theme change has to set it again; a repaint
    // alone would keep the old one.
    const auto paintLine = [line] {
        QColor color = ThemeHelper::currentTheme().hintColor;
        color.setAlphaF(0.5);
        QPalette pal = line->palette();
        pal.setColor(QPalette::Window, color);
        line->setPalette(pal);
    };
    paintLine();
    new ThemeChangeWatcher(line, paintLine);
    box->addWidget(line);
    box->addStretch(1);
    return holder;
}

} // namespace

// The state is kept by reference and must outlive the step view.
BaseInstallmentSubmitPage::BaseInstallmentSubmitPage(InstallmentSubmitState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
}

QWidget* BaseInstallmentSubmitPage::buildPageIndicator(int step, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("installment_step_indicator"));
    bar->setAutoFillBackground(true);
    QPalette pal = bar->palette();
    pal.setColor(QPalette::Window, ThemeHelper::currentTheme().cardColor);
    bar->setPalette(pal);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    // The order must match the step numbers, as `step` is compared with the position in this list.
    const QStringList labels{S::installment_step_1(), S::repeattast_sort_type(), S::installment_step_3()};
    for (int i = 0; i < labels.size(); ++i) {
        // Three steps get two lines, none before the first. Only the lines have a stretch factor,
        // so spare width goes to them.
        if (i > 0)
            row->addWidget(stepLine(bar), 1, Qt::AlignTop);
        row->addWidget(stepItem(i, i == step, labels.at(i), bar), 0, Qt::AlignTop);
    }
    return bar;
}

void BaseInstallmentSubmitPage::dropFocus()
{
    // Null when no child of this step has taken the focus; then there is nothing to clear.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
}

} // namespace zv
