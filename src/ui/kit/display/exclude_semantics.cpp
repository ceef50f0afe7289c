#include "ui/kit/display/exclude_semantics.h"

#include <QAccessibleWidget>
#include <QSet>
#include <QWidget>

namespace zv {

namespace {

class ExcludedAccessible final : public QAccessibleWidget
{
public:
    explicit ExcludedAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.focusable = false;
        return s;
    }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QStringList actionNames() const override { return {}; }
};

// The widgets taken out, by address. The factory is asked about every object
// that gains focus, the web engine's half-made items too, so it compares
// addresses and never calls into an object it did not mark.
QSet<const QObject*>& excludedWidgets()
{
    static QSet<const QObject*> widgets;
    return widgets;
}

QAccessibleInterface* excludedFactory(const QString&, QObject* object)
{
    if (!excludedWidgets().contains(object))
        return nullptr;
    return new ExcludedAccessible(static_cast<QWidget*>(object));
}

} // namespace

void excludeSemantics(QWidget* widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(&excludedFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (excludedWidgets().contains(widget))
        return;
    excludedWidgets().insert(widget);
    QObject::connect(widget, &QObject::destroyed, [widget] { excludedWidgets().remove(widget); });
}

bool isSemanticsExcluded(const QWidget* widget)
{
    return excludedWidgets().contains(widget);
}

} // namespace zv
