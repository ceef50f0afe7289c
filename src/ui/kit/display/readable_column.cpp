#include "ui/kit/display/readable_column.h"

#include <QEvent>

namespace zv {

ReadableColumn::ReadableColumn(QWidget* content, int width, QWidget* parent)
    : QWidget(parent), m_content(content), m_width(width)
{
    setObjectName(QStringLiteral("ReadableColumn"));
    content->setParent(this);
    content->installEventFilter(this);
    // Always height-for-width: the content's height may follow the width
    // it is given (wrapped texts), and the column's width is not the window's.
    QSizePolicy own(QSizePolicy::Preferred, content->sizePolicy().verticalPolicy());
    own.setHeightForWidth(true);
    setSizePolicy(own);
    content->show();
}

QSize ReadableColumn::sizeHint() const
{
    return m_content->sizeHint();
}

QSize ReadableColumn::minimumSizeHint() const
{
    return m_content->minimumSizeHint().expandedTo(m_content->minimumSize());
}

bool ReadableColumn::hasHeightForWidth() const
{
    return true;
}

int ReadableColumn::heightForWidth(int width) const
{
    const int inner = std::min(width, m_width);
    const int wanted = m_content->hasHeightForWidth() ? m_content->heightForWidth(inner) : -1;
    return wanted >= 0 ? wanted : m_content->sizeHint().height();
}

bool ReadableColumn::event(QEvent* event)
{
    // The content asked for another size: the column asks its parent.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void ReadableColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ReadableColumn::eventFilter(QObject* watched, QEvent* event)
{
    // The content's own size wishes changed: the column's follow.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(watched, event);
}

void ReadableColumn::place()
{
    const int width = std::min(this->width(), m_width);
    m_content->setGeometry((this->width() - width) / 2, 0, width, height());
}

} // namespace zv
