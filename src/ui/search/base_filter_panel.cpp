#include "ui/search/base_filter_panel.h"

#include "ui/kit/display/animation_utils.h"
#include "ui/theme/theme_helper.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace zv {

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
    if (!slide || m_fade)
        return;
    m_effect = new QGraphicsOpacityEffect(this);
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
    if (m_open == open)
        return;
    m_open = open;
    if (!m_fade)
        return;
    m_fade->stop();
    m_fade->setStartValue(m_effect->opacity());
    m_fade->setEndValue(open ? 1.0 : 0.0);
    m_fade->start();
}

double BaseFilterPanel::opacity() const
{
    return m_effect ? m_effect->opacity() : 1.0;
}

void BaseFilterPanel::rebuild()
{
    QWidget* next = buildContent();
    if (m_content) {
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = next;
    if (next)
        m_column->addWidget(next);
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
    path.lineTo(r.right(), r.bottom() - kRadius);
    path.quadTo(r.bottomRight(), QPointF(r.right() - kRadius, r.bottom()));
    path.lineTo(r.left() + kRadius, r.bottom());
    path.quadTo(r.bottomLeft(), QPointF(r.left(), r.bottom() - kRadius));
    path.closeSubpath();
    p.fillPath(path, ThemeHelper::currentTheme().cardColor);
}

} // namespace zv
