#include "ui/namedpages/named_pages.h"

#include "ui/kit/base_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/unavailable_page.h"

#include <QHash>

namespace zv {

namespace {

QHash<QString, NamedPages::Builder>& builders()
{
    static QHash<QString, NamedPages::Builder> map;
    return map;
}

QHash<QString, NamedPages::Builder>& sheetBuilders()
{
    static QHash<QString, NamedPages::Builder> map;
    return map;
}

QList<NamedPages::Opened>& record()
{
    static QList<NamedPages::Opened> list;
    return list;
}

} // namespace

void NamedPages::setBuilder(const QString& name, Builder builder)
{
    if (builder)
        builders().insert(name, std::move(builder));
    else
        builders().remove(name);
}

void NamedPages::setSheetBuilder(const QString& name, Builder builder)
{
    if (builder)
        sheetBuilders().insert(name, std::move(builder));
    else
        sheetBuilders().remove(name);
}

bool NamedPages::hasBuilder(const QString& name)
{
    return builders().contains(name);
}

QWidget* NamedPages::build(const QString& name, const QVariantMap& args)
{
    const auto it = builders().constFind(name);
    if (it != builders().constEnd()) {
        // A copy: the builder may replace the registration while it runs.
        const Builder builder = it.value();
        if (QWidget* page = builder(args))
            return page;
    }
    return BasePage::create<UnavailablePage>(name, args);
}

QWidget* NamedPages::open(QWidget* context, const QString& name, const QVariantMap& args)
{
    const auto sheet = sheetBuilders().constFind(name);
    if (context && sheet != sheetBuilders().constEnd()) {
        record().append({name, args});
        const Builder builder = sheet.value();
        return openSheet(context, [builder, args](QWidget*) -> QWidget* { return builder(args); });
    }
    PageNavigator* navigator = context ? PageNavigator::of(context) : nullptr;
    if (!navigator)
        return nullptr;
    QWidget* page = build(name, args);
    record().append({name, args});
    navigator->push(page);
    return page;
}

QList<NamedPages::Opened> NamedPages::opened()
{
    return record();
}

void NamedPages::clearOpened()
{
    record().clear();
}

void NamedPages::reset()
{
    builders().clear();
    sheetBuilders().clear();
    record().clear();
}

} // namespace zv
