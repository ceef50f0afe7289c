/*
 * Draws a choice row whose height follows its wrapped text. The constructor fixes font, colour and
 * action; the layout then asks heightForWidth() for the height, and paintEvent() wraps the text
 * inside the same padding. The two must use the same padding and wrap flags, or lines would be cut
 * off.
 */
#include "ui/kit/zv_simple_dialog_option.h"

#include "ui/kit/kit_styles.h"
#include "ui/theme/theme_helper.h"
#include "ui/theme/theme_change_watcher.h"

#include <QPainter>

namespace zv {

namespace {
constexpr int kPadH = 4;
constexpr int kPadV = 12;
} // namespace

ZVSimpleDialogOption::ZVSimpleDialogOption(const QString& text, std::function<void()> onPressed,
                                           bool showDivider, const std::optional<TextStyle>& textStyle,
                                           QWidget* parent)
    : QAbstractButton(parent), m_showDivider(showDivider)
{
    setObjectName(QStringLiteral("ZVSimpleDialogOption"));
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const ThemeData& t = ThemeHelper::currentTheme();
    const TextStyle style =
        textStyle.value_or(TextStyle{t.scheme.secondary, t.bodyMedium.size, QFont::Normal});
    // A given style may leave its colour unset; the theme's secondary colour then stands in.
    m_color = style.color.isValid() ? style.color : t.scheme.secondary;
    applyTextStyle(this, style);
    new ThemeChangeWatcher(this, [this] {
        m_color = followedColour(m_color, true);
        update();
    });
    // An empty action leaves the row without a handler, as calling it would throw.
    if (onPressed)
        connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
}

QSize ZVSimpleDialogOption::sizeHint() const
{
    // Measures the text on one line, the width at which nothing wraps.
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(text()) + 2 * kPadH, fm.height() + 2 * kPadV};
}

QSize ZVSimpleDialogOption::minimumSizeHint() const
{
    // Narrower than its text is fine: it wraps.
    const QFontMetrics fm(font());
    // With an average character 7 wide this is 8 + 28 = 36.
    return {2 * kPadH + fm.averageCharWidth() * 4, fm.height() + 2 * kPadV};
}

bool ZVSimpleDialogOption::hasHeightForWidth() const
{
    return true;
}

int ZVSimpleDialogOption::heightForWidth(int width) const
{
    const QFontMetrics fm(font());
    const QRect lines = fm.boundingRect(QRect(0, 0, qMax(1, width - 2 * kPadH), 100000),
                                        Qt::AlignCenter | Qt::TextWordWrap, text());
    return qMax(fm.height(), lines.height()) + 2 * kPadV;
}

void ZVSimpleDialogOption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (isDown())
        p.fillRect(rect(), QColor(0, 0, 0, 0x1F));
    else if (underMouse())
        p.fillRect(rect(), QColor(0, 0, 0, 0x0A));
    p.setPen(m_color);
    p.drawText(rect().adjusted(kPadH, kPadV, -kPadH, -kPadV), Qt::AlignCenter | Qt::TextWordWrap, text());
    // Drawn last, so the pressed or hover shade does not cover the line.
    if (m_showDivider)
        paintDivider(p, rect());
}

} // namespace zv
