#include "ui/kit/display/exclude_semantics.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace zv {

namespace {

const char* const kProperty = "zvExcludeSemantics";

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

QAccessibleInterface* excludedFactory(const QString&, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget && isSemanticsExcluded(widget))
        return new ExcludedAccessible(widget);
    return nullptr;
}

} // namespace

void excludeSemantics(QWidget* widget)
{
    static const bool installed = [] {
        QAccessible::installFactory(&excludedFactory);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(kProperty, true);
}

bool isSemanticsExcluded(const QWidget* widget)
{
    return widget->property(kProperty).toBool();
}

} // namespace zv
