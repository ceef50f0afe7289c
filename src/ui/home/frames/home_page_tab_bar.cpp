/*
 * Paints a bottom bar of three equal cells and turns mouse input on them into actions. A cell
 * draws its own icon, keeps its label in the matching colour and tells a click from a long press.
 * The bar passes clicks on the outer cells to the callback it was given, as index 0 or 2, and
 * opens the bill editor itself for the middle one. A click does not move the highlight: that takes
 * a call of setCurrentIndex().
 */
#include "ui/home/frames/home_page_tab_bar.h"

#include "i18n/s.h"
#include "ui/bill/submit_bill_page.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/press_hold.h"
#include "ui/theme/theme_helper.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zv {

namespace {

constexpr int kIconSize = 24;
constexpr int kAddIcon = 32;
constexpr int kAddPad = 3;
constexpr int kGap = 6;

const ThemeData& theme()
{
    return ThemeHelper::currentTheme();
}

void drawHome(QPainter& p, const QRectF& r, const QColor& c)
{
    // A filled house: roof, body and a door cut out.
    QPainterPath path;
    const double w = r.width();
    const double h = r.height();
    path.moveTo(r.left() + w * 0.5, r.top() + h * 0.12);
    path.lineTo(r.left() + w * 0.08, r.top() + h * 0.5);
    path.lineTo(r.left() + w * 0.2, r.top() + h * 0.5);
    path.lineTo(r.left() + w * 0.2, r.top() + h * 0.88);
    path.lineTo(r.left() + w * 0.8, r.top() + h * 0.88);
    path.lineTo(r.left() + w * 0.8, r.top() + h * 0.5);
    path.lineTo(r.left() + w * 0.92, r.top() + h * 0.5);
    path.closeSubpath();
    QPainterPath door;
    // The door ends at 0.62 + 0.26 = 0.88 of the height, level with the bottom of the walls, so
    // the cut is open below.
    door.addRect(QRectF(r.left() + w * 0.42, r.top() + h * 0.62, w * 0.16, h * 0.26));
    p.fillPath(path.subtracted(door), c);
}

void drawCard(QPainter& p, const QRectF& r, const QColor& c)
{
    // In a box of 24 the card is inset by 1.92 at the sides and 4.8 above and below, which leaves
    // a height of 14.4; the stripe starts 3.6 below its top.
    const QRectF body = r.adjusted(r.width() * 0.08, r.height() * 0.2, -r.width() * 0.08, -r.height() * 0.2);
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(body, 3, 3);
    p.fillRect(QRectF(body.left(), body.top() + body.height() * 0.25, body.width(), body.height() * 0.18), c);
}

} // namespace

HomePageTabItemWidget::HomePageTabItemWidget(Icon icon, const QString& label, QWidget* parent)
    : QWidget(parent), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kGap, 0, kGap);
    column->setSpacing(2);
    const int iconBox = icon == Icon::Add ? kAddIcon + 2 * kAddPad : kIconSize;
    // The icon is painted, not a child widget, so the layout must keep its room free: 32 + 2 * 3 =
    // 38 for the add cell, 24 for the others. iconRect() works out the same box and has to change
    // together with this.
    column->addSpacing(iconBox);
    if (!label.isEmpty()) {
        m_label = new QLabel(label, this);
        m_label->setAlignment(Qt::AlignHCenter);
        QFont font = m_label->font();
        font.setPointSizeF(8);
        m_label->setFont(font);
        column->addWidget(m_label);
    }
    // Shares the press with the mouse handlers below, which start and end the hold.
    m_hold = new PressHold([this] { Q_EMIT longPressed(); }, this);
    setHighlighted(false);
}

QString HomePageTabItemWidget::label() const
{
    return m_label ? m_label->text() : QString();
}

QColor HomePageTabItemWidget::currentColor() const
{
    return m_highlighted ? theme().scheme.secondary : theme().hintColor;
}

void HomePageTabItemWidget::setHighlighted(bool on)
{
    // Set before the palette is filled, because currentColor() reads it.
    m_highlighted = on;
    if (m_label) {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::WindowText, currentColor());
        m_label->setPalette(palette);
    }
    update();
}

QRect HomePageTabItemWidget::iconRect() const
{
    // In a cell 120 wide the add icon starts at x 41 and the others at x 48, both below the top
    // margin of kGap.
    const int box = m_icon == Icon::Add ? kAddIcon + 2 * kAddPad : kIconSize;
    return QRect((width() - box) / 2, kGap, box, box);
}

void HomePageTabItemWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_hold->press();
    event->accept();
}

void HomePageTabItemWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // Called for whichever button is released and wherever the pointer is, so the hold ends even
    // when no click follows. When it reports a hold, the click is dropped, and one gesture does
    // not open the editor twice.
    const bool held = m_hold->release();
    if (event->button() == Qt::LeftButton && !held && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    event->accept();
}

bool HomePageTabItemWidget::event(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        setHighlighted(m_highlighted);
    return QWidget::event(event);
}

void HomePageTabItemWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(iconRect());
    switch (m_icon) {
    case Icon::Home:
        drawHome(p, box, currentColor());
        break;
    case Icon::Card:
        drawCard(p, box, currentColor());
        break;
    case Icon::Add:
        p.setPen(Qt::NoPen);
        p.setBrush(theme().scheme.secondary);
        p.drawEllipse(box);
        // The disc fills the box of 38; moving in by kAddPad on each side leaves exactly the 32 of
        // the plus sign.
        p.drawPixmap(box.adjusted(kAddPad, kAddPad, -kAddPad, -kAddPad).topLeft(),
                     KitIcon::pixmap(KitIcon::Kind::Add, Qt::white, kAddIcon, devicePixelRatioF()));
        break;
    }
}

HomePageTabBar::HomePageTabBar(int currentIndex, std::function<void(int)> onTabClick, QWidget* parent)
    : QWidget(parent), m_current(currentIndex), m_onTabClick(std::move(onTabClick))
{
    setObjectName(QStringLiteral("HomePageTabBar"));
    setAutoFillBackground(false);
    auto* row = new QHBoxLayout(this);
    // The top pixel row is left to the divider that paintEvent() draws.
    row->setContentsMargins(0, 1, 0, 0);
    row->setSpacing(0);
    m_bill = new HomePageTabItemWidget(HomePageTabItemWidget::Icon::Home, S::bill(), this);
    m_add = new HomePageTabItemWidget(HomePageTabItemWidget::Icon::Add, QString(), this);
    m_asset = new HomePageTabItemWidget(HomePageTabItemWidget::Icon::Card, S::asset_title_short(), this);
    m_add->setAccessibleName(S::a11y_add_bill_btn());
    m_add->setToolTip(S::a11y_add_bill_btn());
    m_add->setFocusPolicy(Qt::TabFocus);
    for (auto* cell : {m_bill, m_add, m_asset})
        row->addWidget(cell, 1);
    // Tabs are numbered by their cell, so the add cell takes up 1 and the asset tab is 2, not 1.
    connect(m_bill, &HomePageTabItemWidget::clicked, this, [this] { onClickTab(0); });
    connect(m_asset, &HomePageTabItemWidget::clicked, this, [this] { onClickTab(2); });
    connect(m_add, &HomePageTabItemWidget::clicked, this, [this] { openEditor(0); });
    connect(m_add, &HomePageTabItemWidget::longPressed, this, [this] { openEditor(1); });
    // Needs the cells, so it comes after they are made.
    setCurrentIndex(currentIndex);
}

void HomePageTabBar::setCurrentIndex(int index)
{
    // An index other than 0 or 2 leaves both tabs without highlight.
    m_current = index;
    m_bill->setHighlighted(index == 0);
    m_asset->setHighlighted(index == 2);
}

void HomePageTabBar::onClickTab(int index)
{
    // An empty callback is allowed; the click then does nothing.
    if (m_onTabClick)
        m_onTabClick(index);
}

void HomePageTabBar::openEditor(int initType)
{
    SubmitBillPage::open(this, std::nullopt, std::nullopt, std::nullopt, initType);
}

void HomePageTabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The canvas goes first, since the divider is drawn at 30% opacity and blends with what lies
    // below it.
    p.fillRect(rect(), theme().canvasColor);
    QColor line = theme().hintColor;
    line.setAlphaF(0.3);
    p.fillRect(QRect(0, 0, width(), 1), line);
}

} // namespace zv
