/*
 * Lays out labels on the left and an optional value and trailing view at the right, moving these
 * two below the labels when a label would be cut beside them. planFor() makes that choice from the
 * inner width; both heightForWidth() and setGeometry() ask it, so the height promised matches the
 * placement. Each entry owns its layout item and carries a role. Items that report themselves
 * empty, such as hidden widgets, take no part in the measuring. Changes to the entries or the gap
 * invalidate the layout so that it is measured again.
 */
#include "ui/kit/option/value_row_layout.h"

#include "ui/kit/elided_label.h"

#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace zv {

namespace {

/// Between the labels and a value on the line under them.
constexpr int kValueRowStackGap = 4;

bool rowItemShown(const QLayoutItem* item)
{
    return item && !item->isEmpty();
}

int rowItemHeightAt(const QLayoutItem* item, int width)
{
    // A wrapping label gets taller as it narrows, so its size hint alone may be too low for this
    // width.
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

/// Whether a label shows its whole text at a width: an eliding label wraps
/// onto its lines between words without a cut, a wrapping one has room for
/// its longest word, any other its one line.
bool rowLabelWholeAt(const QLayoutItem* item, int width)
{
    const QWidget* w = item->widget();
    if (const auto* elided = qobject_cast<const ElidedLabel*>(w))
        return elided->showsWholeAt(width);
    if (const auto* label = qobject_cast<const QLabel*>(w); label && label->wordWrap())
        return label->minimumSizeHint().width() <= width;
    return item->sizeHint().width() <= width;
}

} // namespace

ValueRowLayout::ValueRowLayout(QWidget* parent) : QLayout(parent) {}

ValueRowLayout::~ValueRowLayout()
{
    // The layout owns its items but not the widgets they wrap, which belong to the parent widget.
    for (const Entry& e : std::as_const(m_entries))
        delete e.item;
}

void ValueRowLayout::addLabel(QWidget* label)
{
    addChildWidget(label);
    m_entries.append({new QWidgetItemV2(label), Role::Label});
    invalidate();
}

// Keeps at most one entry for the role: the old one is removed before the new one is appended, and
// null just clears it. Deleting the item leaves its widget alive as a child of the parent, so the
// caller decides what becomes of it.
void ValueRowLayout::place(QLayoutItem* item, Role role)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).role == role) {
            delete m_entries.takeAt(i).item;
            break;
        }
    }
    if (item)
        m_entries.append({item, role});
    invalidate();
}

void ValueRowLayout::setValue(QWidget* value)
{
    if (value)
        addChildWidget(value);
    place(value ? new QWidgetItemV2(value) : nullptr, Role::Value);
}

void ValueRowLayout::setTrailing(QWidget* trailing)
{
    if (trailing)
        addChildWidget(trailing);
    place(trailing ? new QWidgetItemV2(trailing) : nullptr, Role::Trailing);
}

void ValueRowLayout::setGap(int gap)
{
    m_gap = std::max(0, gap);
    invalidate();
}

void ValueRowLayout::addItem(QLayoutItem* item)
{
    // Items that arrive through the generic QLayout calls, such as addWidget(), are treated as
    // labels.
    m_entries.append({item, Role::Label});
    invalidate();
}

int ValueRowLayout::count() const
{
    return int(m_entries.size());
}

QLayoutItem* ValueRowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).item : nullptr;
}

QLayoutItem* ValueRowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    // Ownership passes to the caller here, so the destructor no longer deletes this item.
    QLayoutItem* item = m_entries.takeAt(index).item;
    invalidate();
    return item;
}

QLayoutItem* ValueRowLayout::first(Role role) const
{
    for (const Entry& e : m_entries) {
        if (e.role == role && rowItemShown(e.item))
            return e.item;
    }
    return nullptr;
}

int ValueRowLayout::trailingWidth() const
{
    const QLayoutItem* t = first(Role::Trailing);
    return t ? t->sizeHint().width() : 0;
}

int ValueRowLayout::trailingHeight() const
{
    const QLayoutItem* t = first(Role::Trailing);
    return t ? t->sizeHint().height() : 0;
}

int ValueRowLayout::valueHint() const
{
    const QLayoutItem* v = first(Role::Value);
    return v ? v->sizeHint().width() : 0;
}

int ValueRowLayout::labelsHeight(int width) const
{
    int height = 0;
    for (const Entry& e : m_entries) {
        if (e.role == Role::Label && rowItemShown(e.item))
            height += rowItemHeightAt(e.item, width);
    }
    return height;
}

int ValueRowLayout::valueHeight(int width) const
{
    const QLayoutItem* v = first(Role::Value);
    return v ? rowItemHeightAt(v, width) : 0;
}

ValueRowLayout::Plan ValueRowLayout::planFor(int inner) const
{
    const int trailing = trailingWidth();
    const int value = valueHint();
    if (!first(Role::Value) && !first(Role::Trailing))
        return {inner, 0, false};
    // With an inner width of 300, a gap of 8, a value of 100 and a trailing view of 24, the labels
    // get 168 beside them. A wrapping label whose longest word needs 180 does not fit there, so
    // the row stacks and the labels get all 300.
    const int beside = inner - m_gap - value - trailing;
    bool fits = beside > 0;
    for (const Entry& e : m_entries) {
        if (fits && e.role == Role::Label && rowItemShown(e.item))
            fits = rowLabelWholeAt(e.item, beside);
    }
    if (fits)
        return {beside, value, false};
    // On its own line the value keeps its hint unless the trailing view leaves less: 90 inside
    // with 24 trailing leaves 66 for a value of 100.
    return {inner, std::max(0, std::min(value, inner - trailing)), true};
}

bool ValueRowLayout::stacksAt(int width) const
{
    const QMargins m = contentsMargins();
    return planFor(width - m.left() - m.right()).stacked;
}

QSize ValueRowLayout::sizeHint() const
{
    int labels = 0;
    for (const Entry& e : m_entries) {
        if (e.role == Role::Label && rowItemShown(e.item))
            labels = std::max(labels, e.item->sizeHint().width());
    }
    const QMargins m = contentsMargins();
    const int tail = valueHint() + trailingWidth();
    // Adds up the side-by-side parts: labels of 120, a gap of 8, a value of 80 and margins of 32
    // ask for 240.
    const int width = labels + (tail > 0 ? m_gap + tail : 0) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize ValueRowLayout::minimumSize() const
{
    int labels = 0;
    int height = 0;
    for (const Entry& e : m_entries) {
        if (e.role == Role::Label && rowItemShown(e.item)) {
            labels = std::max(labels, e.item->minimumSize().width());
            height = std::max(height, e.item->minimumSize().height());
        }
    }
    int tail = trailingWidth();
    if (const QLayoutItem* v = first(Role::Value)) {
        tail += v->minimumSize().width();
        height = std::max(height, v->minimumSize().height());
    }
    height = std::max(height, trailingHeight());
    const QMargins m = contentsMargins();
    // The wider part sets the least width, not the sum, because the row can stack.
    return {std::max(labels, tail) + m.left() + m.right(), height + m.top() + m.bottom()};
}

Qt::Orientations ValueRowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool ValueRowLayout::hasHeightForWidth() const
{
    return true;
}

int ValueRowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const Plan plan = planFor(width - m.left() - m.right());
    const int labels = labelsHeight(plan.labels);
    const int line = std::max(valueHeight(plan.value), trailingHeight());
    const int height = plan.stacked ? labels + kValueRowStackGap + line : std::max(labels, line);
    return height + m.top() + m.bottom();
}

void ValueRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const Plan plan = planFor(inner.width());
    const int labels = labelsHeight(plan.labels);
    const int valueH = valueHeight(plan.value);
    const int trailingH = trailingHeight();

    // Beside the value the labels sit as one block in the middle of the row;
    // over it, at its top.
    int y = plan.stacked ? inner.top() : inner.top() + std::max(0, inner.height() - labels) / 2;
    for (const Entry& e : std::as_const(m_entries)) {
        if (e.role != Role::Label || !rowItemShown(e.item))
            continue;
        const int h = rowItemHeightAt(e.item, plan.labels);
        e.item->setGeometry(QRect(inner.left(), y, plan.labels, h));
        y += h;
    }

    const int lineTop = plan.stacked ? inner.top() + labels + kValueRowStackGap : inner.top();
    const int lineHeight = plan.stacked ? std::max(valueH, trailingH) : inner.height();
    // QRect::right() is one less than the true edge, hence the 1. With an inner left of 16 and a
    // width of 268 the edge is 284; a trailing view of 24 starts at 260 and a value of 100 at 160,
    // which is 8 after labels that end at 152.
    int right = inner.right() + 1;
    if (QLayoutItem* t = first(Role::Trailing)) {
        const QSize s = t->sizeHint();
        right -= s.width();
        t->setGeometry(QRect(right, lineTop + (lineHeight - s.height()) / 2, s.width(), s.height()));
    }
    if (QLayoutItem* v = first(Role::Value)) {
        // In a row lower than the value needs, the value is cut down to the line and not centred
        // past its edges.
        const int h = std::min(valueH, lineHeight);
        v->setGeometry(QRect(right - plan.value, lineTop + (lineHeight - h) / 2, plan.value, h));
    }
}

} // namespace zv
