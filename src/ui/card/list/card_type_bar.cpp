/*
 * Draws a sideways scrolling row of pills, one per (type, count) entry, and reports the type of a
 * clicked pill through the callback. setEntries discards the old pills and builds new ones, with
 * the current type painted as selected. A click does not move the selection here: that takes
 * another setEntries call with the new current type.
 */
#include "ui/card/list/card_type_bar.h"

#include "i18n/counted_text.h"
#include "i18n/s.h"
#include "ui/card/card_helper.h"
#include "ui/kit/display/scroll_edge_fade.h"
#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace zv {

namespace {

/// One pill of the bar.
class CardTypeChip final : public QAbstractButton
{
public:
    CardTypeChip(const QString& text, bool selected, QWidget* parent) : QAbstractButton(parent), m_selected(selected)
    {
        setText(text);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        QFont f = font();
        f.setPointSize(ThemeHelper::currentTheme().bodyMedium.size);
        setFont(f);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // The height is at least 30, so a small font still gives a full pill: a font height of 16
    // makes 26 and is raised to 30, one of 24 makes 34. The fixed size policy holds the chip to
    // this size.
    QSize sizeHint() const override
    {
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 2 * kPadding, qMax(30, fm.height() + 10)};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeData& t = ThemeHelper::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side keeps the 1 px outline, which is centred on its path,
        // inside the widget. At a height of 30 the box is 29 high and the radius 14.5, so the ends
        // are half circles.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = box.height() / 2;
        if (m_selected) {
            QPainterPath path;
            path.addRoundedRect(box, radius, radius);
            p.fillPath(path, t.scheme.secondary);
        } else {
            p.setPen(QPen(t.dividerColor, 1));
            p.drawRoundedRect(box, radius, radius);
        }
        if (hasFocus()) {
            p.setPen(QPen(t.scheme.secondary, 2));
            p.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
        }
        p.setPen(m_selected ? t.scheme.onSecondary : t.bodyMedium.color);
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    static constexpr int kPadding = 14;
    bool m_selected;
};

} // namespace

CardTypeBar::CardTypeBar(std::function<void(int type)> onChosen, QWidget* parent)
    : QScrollArea(parent), m_onChosen(std::move(onChosen))
{
    setObjectName(QStringLiteral("cardTypeBar"));
    setFixedHeight(kHeight);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    applyThinScrollBar(horizontalScrollBar());
    m_row = new QWidget;
    m_row->setAutoFillBackground(false);
    m_layout = new QHBoxLayout(m_row);
    m_layout->setContentsMargins(12, 0, 12, 0);
    m_layout->setSpacing(8);
    // Takes the spare width, so a few chips stay packed at the left. setEntries inserts in front
    // of it, and it must remain the last item.
    m_layout->addStretch(1);
    setWidget(m_row);
    viewport()->setAutoFillBackground(false);
    // More types than the row shows: the cut edge fades into the page
    // behind the chips (the bar draws no background of its own).
    new ScrollEdgeFade(
        this, [] { return ThemeHelper::currentTheme().scaffoldBackground; }, Qt::Horizontal);
}

QString CardTypeBar::chipText(int type, int count)
{
    const QString label = type == -1 ? S::all() : CardHelper::typeLabel(type);
    return countedTitle(label, QString::number(count));
}

void CardTypeBar::setEntries(const QList<QPair<int, int>>& counts, int currentType)
{
    // Deletion waits for the event loop, so each old chip leaves the layout and is hidden first;
    // otherwise it would still be drawn among the new ones.
    for (QAbstractButton* chip : std::as_const(m_chips)) {
        m_layout->removeWidget(chip);
        chip->hide();
        // A chip may be the one whose press led here.
        chip->deleteLater();
    }
    m_chips.clear();
    int at = 0;
    for (const auto& [type, count] : counts) {
        auto* chip = new CardTypeChip(chipText(type, count), type == currentType, m_row);
        chip->setObjectName(QStringLiteral("cardTypeChip_%1").arg(type));
        // The type is copied into the lambda because the click comes long after the loop and its
        // entry are gone.
        connect(chip, &QAbstractButton::clicked, this, [this, type = type] {
            if (m_onChosen)
                m_onChosen(type);
        });
        m_layout->insertWidget(at++, chip, 0, Qt::AlignVCenter);
        m_chips << chip;
    }
}

QStringList CardTypeBar::chipTexts() const
{
    QStringList texts;
    for (const QAbstractButton* chip : m_chips)
        texts << chip->text();
    return texts;
}

} // namespace zv
