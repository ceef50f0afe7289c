/*
 * Paints a rounded button by hand and runs a caller's function when it is clicked. The constructor
 * takes its colours from the options or else the theme, and a theme watcher recomputes them until
 * setColours has been called. The loading flag shows the spinner, makes paintEvent leave out the
 * label and the tints, and makes press ignore clicks. sizeHint and paintEvent add up text, icon
 * and gap in the same way, so the label fits at the hinted size.
 */
#include "ui/kit/process_button.h"

#include "ui/kit/activity_indicator.h"
#include "ui/kit/corner_radii.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QPainter>

namespace zv {

namespace {
constexpr int kHeight = 36;
constexpr int kPadH = 16;
constexpr int kIconGap = 4;
constexpr int kCorner = 8;
} // namespace

ProcessButton::ProcessButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : ProcessButton(text, std::move(onPressed), Options{}, parent)
{
}

ProcessButton::ProcessButton(const QString& text, std::function<void()> onPressed, const Options& options,
                             QWidget* parent)
    : QAbstractButton(parent), m_onPressed(std::move(onPressed)), m_fullWidth(options.fullWidth)
{
    setObjectName(QStringLiteral("ProcessButton"));
    const ThemeData& t = ThemeHelper::currentTheme();
    m_bg = options.bgColor.value_or(t.scheme.secondary);
    m_fg = options.textColor.value_or(t.scheme.onSecondary);
    new ThemeChangeWatcher(this, [this] {
        // Colours given per theme are their giver's to change.
        if (m_coloursGiven)
            return;
        m_bg = followedColour(m_bg, false);
        m_fg = followedColour(m_fg, true);
        update();
    });
    setText(text);
    setIcon(options.icon);
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(m_fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_indicator = new ActivityIndicator(20, m_fg, this);
    m_indicator->hide();
    connect(this, &QAbstractButton::clicked, this, &ProcessButton::press);
    // Comes last because setLoading uses the indicator, which must exist by then.
    setLoading(options.loading);
}

void ProcessButton::setColours(const QColor& background, const QColor& text)
{
    m_coloursGiven = true;
    m_bg = background;
    m_fg = text;
    m_indicator->setColor(text);
    update();
}

void ProcessButton::setLoading(bool loading)
{
    m_loading = loading;
    m_indicator->setVisible(loading);
    update();
}

void ProcessButton::press()
{
    // Loading does not disable the button, so clicks still arrive and are dropped here.
    if (m_loading || !m_onPressed)
        return;
    m_onPressed();
}

QSize ProcessButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // A text 50 wide with an 18 wide icon gives 50 + 32 + 18 + 4 = 104.
    int w = fm.horizontalAdvance(text()) + 2 * kPadH;
    if (!icon().isNull())
        w += iconSize().width() + kIconGap;
    return {w, kHeight};
}

QSize ProcessButton::minimumSizeHint() const
{
    // A full-width button may be squeezed to any width because paintEvent elides the label.
    return m_fullWidth ? QSize(0, kHeight) : sizeHint();
}

void ProcessButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    m_indicator->move(rect().center() - QPoint(m_indicator->width() / 2, m_indicator->height() / 2));
}

void ProcessButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = CornerRadii::all(kCorner).path(QRectF(rect()));
    p.fillPath(shape, m_bg);
    // The pressed tint is tested first, since a pressed button is usually under the pointer too.
    if (isDown() && !m_loading)
        p.fillPath(shape, QColor(0, 0, 0, 0x1F));
    else if (underMouse() && !m_loading)
        p.fillPath(shape, QColor(255, 255, 255, 0x14));
    if (m_loading)
        return;
    const QFontMetrics fm(font());
    const int textW = fm.horizontalAdvance(text());
    const bool withIcon = !icon().isNull();
    const int total = textW + (withIcon ? iconSize().width() + kIconGap : 0);
    // Capping total at the width keeps x from going negative: in a width of 100, a total of 60
    // starts at 20 and a total of 140 starts at 0.
    int x = (width() - std::min(total, width())) / 2;
    if (withIcon) {
        icon().paint(&p, QRect(QPoint(x, (height() - iconSize().height()) / 2), iconSize()));
        x += iconSize().width() + kIconGap;
    }
    p.setPen(m_fg);
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
               fm.elidedText(text(), Qt::ElideRight, width() - x));
}

} // namespace zv
