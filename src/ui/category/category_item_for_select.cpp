#include "ui/category/category_item_for_select.h"

#include "core/shared_functions.h"
#include "ui/kit/circle_image.h"
#include "ui/kit/elided_label.h"
#include "ui/theme/theme_helper.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace zv {

namespace {

constexpr int kBadge = 6;
constexpr int kGap = 4;
constexpr int kNameHeight = 18;

// A grid shows dozens of cells, so the badge is a ready-made picture
// rather than a styled widget.
QPixmap badgeDot(const QColor& color, qreal dpr)
{
    QPixmap dot(QSize(kBadge, kBadge) * dpr);
    dot.setDevicePixelRatio(dpr);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, kBadge, kBadge));
    return dot;
}

} // namespace

CategoryItemForSelect::CategoryItemForSelect(CategoryCellParams params, QWidget* parent)
    : QWidget(parent), m_params(std::move(params))
{
    setObjectName(QStringLiteral("category_cell"));
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    const ThemeData& theme = ThemeHelper::currentTheme();
    const QColor plain = theme.hintColor;
    const QColor color = m_params.selected ? m_params.selectedColor : plain;
    QColor background = m_params.selected ? m_params.selectedColor : plain;
    background.setAlphaF(m_params.withBg ? 0.12 : 0.0);
    const QString name = m_params.category.name.value_or(QString());
    const QString firstChar =
        getCategoryFirstChar(m_params.subCate ? m_params.subCate->name.value_or(QString()) : name);
    CircleImageOptions options;
    options.placeHolder = firstChar;
    m_icon = buildCircleImage(kIconSize, background, shownIcon(), color, options, this);
    m_name = new ElidedLabel(shownName(), this);
    m_name->setAlignment(Qt::AlignCenter);
    QFont font = m_name->font();
    font.setPixelSize(12);
    m_name->setFont(font);
    QPalette palette = m_name->palette();
    palette.setColor(QPalette::WindowText,
                     m_params.selected ? m_params.selectedColor : theme.scheme.onSurface);
    m_name->setPalette(palette);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (m_params.category.getSubListCount() > 0) {
        auto* badge = new QLabel(this);
        badge->setObjectName(QStringLiteral("category_cell_badge"));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setFixedSize(kBadge, kBadge);
        badge->setPixmap(badgeDot(color, devicePixelRatioF()));
        m_badge = badge;
    }
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_longPressTimer, &QTimer::timeout, this, &CategoryItemForSelect::longPress);
}

QString CategoryItemForSelect::shownName() const
{
    const QString name = m_params.category.name.value_or(QString());
    if (!m_params.subCate)
        return name;
    return name + QLatin1Char('-') + m_params.subCate->name.value_or(QString());
}

QString CategoryItemForSelect::shownIcon() const
{
    const Category& source = m_params.subCate ? *m_params.subCate : m_params.category;
    return source.icon.value_or(QString());
}

void CategoryItemForSelect::tap()
{
    if (m_params.onTap)
        m_params.onTap(m_params.category, m_params.index);
}

void CategoryItemForSelect::longPress()
{
    m_longPressed = true;
    m_pressed = false;
    update();
    if (m_params.longPressCallback)
        m_params.longPressCallback(m_params.category);
}

QSize CategoryItemForSelect::sizeHint() const
{
    return {64, kIconSize + kGap + kNameHeight + 8};
}

QSize CategoryItemForSelect::minimumSizeHint() const
{
    return {24, kIconSize + kGap + kNameHeight};
}

void CategoryItemForSelect::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int content = kIconSize + kGap + kNameHeight;
    const int top = std::max(0, (height() - content) / 2);
    m_icon->setGeometry((width() - kIconSize) / 2, top, kIconSize, kIconSize);
    m_name->setGeometry(2, top + kIconSize + kGap, std::max(0, width() - 4), kNameHeight);
    if (m_badge) {
        m_badge->move(m_icon->x() + kIconSize - kBadge, top + kIconSize - kBadge);
        m_badge->raise();
    }
}

void CategoryItemForSelect::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_params.withRipple && m_pressed) {
        QColor shade = ThemeHelper::currentTheme().hintColor;
        shade.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(rect().adjusted(2, 2, -2, -2), 8, 8);
    }
}

void CategoryItemForSelect::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_longPressed = false;
    m_longPressTimer.start();
    update();
    event->accept();
}

void CategoryItemForSelect::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_longPressTimer.stop();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    event->accept();
    if (wasPressed && !m_longPressed && rect().contains(event->position().toPoint()))
        tap();
}

void CategoryItemForSelect::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    m_longPressTimer.stop();
    longPress();
}

CategoryItemForSelect* buildCategoryItemForSelect(CategoryCellParams params, QWidget* parent)
{
    return new CategoryItemForSelect(std::move(params), parent);
}

} // namespace zv
