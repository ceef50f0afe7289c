#include "ui/kit/display/readable_column.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollBar>

namespace zv {

namespace {

/// Qt keeps a scroll area's viewport margins to its subclasses. The
/// using-declarations name the base's own members, so their addresses are
/// members of QAbstractScrollArea and apply to any scroll area.
struct ViewportMarginsAccess : QAbstractScrollArea
{
    using QAbstractScrollArea::setViewportMargins;
    using QAbstractScrollArea::viewportMargins;
};

/// Keeps a scroll area's viewport at most a column wide, centred in the room
/// beside its vertical scroll bar.
class ViewportColumn final : public QObject
{
public:
    ViewportColumn(QAbstractScrollArea* area, int width)
        : QObject(area), m_area(area), m_bar(area->verticalScrollBar()), m_width(width)
    {
        area->installEventFilter(this);
        m_bar->installEventFilter(this);
        // The sides look like the list: a list that fills its background
        // has the area fill the sides from the same role of the palette.
        if (area->viewport()->autoFillBackground()) {
            area->setBackgroundRole(area->viewport()->backgroundRole());
            area->setAutoFillBackground(true);
        }
        place();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area && event->type() == QEvent::Resize) {
            place();
        } else if (watched == m_bar && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
            // The area shows or hides its bar while it lays out its
            // children (or while it is destroyed, when the area may no
            // longer be asked anything): the margins are set once it has
            // finished.
            QMetaObject::invokeMethod(this, [this] { place(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        int room = m_area->contentsRect().width();
        if (m_bar->isVisibleTo(m_area))
            room -= m_bar->sizeHint().width();
        const int side = std::max(0, (room - m_width) / 2);
        const QMargins now = (m_area->*(&ViewportMarginsAccess::viewportMargins))();
        if (now.left() == side && now.right() == side)
            return;
        void (QAbstractScrollArea::*setMargins)(const QMargins&) = &ViewportMarginsAccess::setViewportMargins;
        (m_area->*setMargins)(QMargins(side, now.top(), side, now.bottom()));
    }

    QAbstractScrollArea* m_area;
    QScrollBar* m_bar;
    int m_width;
};

} // namespace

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

void ReadableColumn::centreViewport(QAbstractScrollArea* area, int width)
{
    new ViewportColumn(area, width);
}

QSizeF ReadableColumn::roomFor(const QWidget* widget, int width)
{
    const QSize window = widget->window()->size();
    return QSizeF(std::min(window.width(), width), window.height());
}

QWidget* ReadableColumn::centreCapped(QWidget* form, QWidget* parent, int width)
{
    form->setMaximumWidth(width);
    auto* holder = new QWidget(parent);
    auto* sides = new QHBoxLayout(holder);
    sides->setContentsMargins(0, 0, 0, 0);
    sides->setSpacing(0);
    sides->addStretch(1);
    sides->addWidget(form, 1000);
    sides->addStretch(1);
    return holder;
}

void ReadableColumn::setColumnWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    updateGeometry();
    place();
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
