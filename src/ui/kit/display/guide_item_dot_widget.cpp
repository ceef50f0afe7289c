/*
 * Puts an optional dot and a wrapped text side by side, both aligned to the top. The dot's box is
 * as high as one text line, so the dot sits level with the middle of the first line however many
 * lines follow. The dot's presence is read back from its pointer, which stays null without one.
 */
#include "ui/kit/display/guide_item_dot_widget.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

namespace zv {

namespace {

/// A 4 × 4 rounded dot, centred in a box one text line high.
class Dot final : public QWidget
{
public:
    Dot(const QColor& color, int lineHeight, QWidget* parent) : QWidget(parent), m_color(color)
    {
        setFixedSize(4, lineHeight);
        // The dot paints its own stored colour, so it has to convert that colour and repaint
        // itself when the theme changes.
        new ThemeChangeWatcher(this, [this] {
            m_color = followedColour(m_color, true);
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        // Centred in the height: a box 21 high puts the dot's top at 8.5, which antialiasing draws
        // evenly.
        painter.drawRoundedRect(QRectF(0, (height() - 4) / 2.0, 4, 4), 2, 2);
    }

private:
    QColor m_color;
};

} // namespace

GuideItemDotWidget::GuideItemDotWidget(const QString& text, bool showDot, QWidget* parent)
    : QWidget(parent), m_text(text)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    TextStyle style = theme.bodyLarge;
    // `style` is a copy, so the shared theme keeps its size.
    style.size -= 1;

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("guideItemText"));
    applyTextStyle(label, style);
    label->setWordWrap(true);
    // Rich text only for the line height; the text itself is escaped.
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<div style=\"line-height:150%\">") + text.toHtmlEscaped() +
                   QStringLiteral("</div>"));

    if (showDot) {
        // The factor matches the 150% line height of the text: a 14 pixel font gives 21. The size
        // is read from the label after its style was applied, so the order matters.
        const int lineHeight = int(std::lround(QFontInfo(label->font()).pixelSize() * 1.5));
        m_dot = new Dot(style.color, lineHeight, this);
        row->addWidget(m_dot, 0, Qt::AlignTop);
    }
    row->addWidget(label, 1, Qt::AlignTop);
}

bool GuideItemDotWidget::showsDot() const
{
    return m_dot != nullptr;
}

} // namespace zv
