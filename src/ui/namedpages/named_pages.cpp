/*
 * Maps page names to ways of showing them and keeps a list of what was opened. Three tables, for
 * builders, sheet builders and openers, and the list are shared by the whole process. open() tries
 * the opener first, then the sheet builder, then pushes a page made by build(); build() itself
 * looks at page builders before sheet builders and falls back to UnavailablePage.
 */
#include "ui/namedpages/named_pages.h"

#include "ui/kit/base_page.h"
#include "ui/kit/modal_overlay.h"
#include "ui/kit/page_navigator.h"
#include "ui/kit/show_sheet.h"
#include "ui/namedpages/unavailable_page.h"

#include <QHash>

namespace zv {

namespace {

// Function-local, so the table exists on first use, even when a registration runs during static
// initialisation.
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

QHash<QString, NamedPages::Opener>& openers()
{
    static QHash<QString, NamedPages::Opener> map;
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

void NamedPages::setOpener(const QString& name, Opener opener)
{
    if (opener)
        openers().insert(name, std::move(opener));
    else
        openers().remove(name);
}

bool NamedPages::hasBuilder(const QString& name)
{
    return builders().contains(name);
}

bool NamedPages::isRegistered(const QString& name)
{
    return builders().contains(name) || sheetBuilders().contains(name) || openers().contains(name);
}

QWidget* NamedPages::build(const QString& name, const QVariantMap& args)
{
    for (const auto* map : {&builders(), &sheetBuilders()}) {
        const auto it = map->constFind(name);
        if (it == map->constEnd())
            continue;
        // A copy: the builder may replace the registration while it runs.
        const Builder builder = it.value();
        if (QWidget* page = builder(args))
            return page;
        // A builder that returned null ends the search: the sheet table is not tried after it, and
        // UnavailablePage stands in.
        break;
    }
    return BasePage::create<UnavailablePage>(name, args);
}

QWidget* NamedPages::open(QWidget* context, const QString& name, const QVariantMap& args)
{
    if (!context)
        return nullptr;
    if (const auto it = openers().constFind(name); it != openers().constEnd()) {
        // Recorded before the opener runs, so an open made inside it comes later in the list.
        record().append({name, args});
        const Opener opener = it.value();
        return opener(context, args);
    }
    if (const auto it = sheetBuilders().constFind(name); it != sheetBuilders().constEnd()) {
        record().append({name, args});
        const Builder builder = it.value();
        // Captures copies, so that the content callback depends on neither the table nor the
        // caller's arguments.
        return openSheet(context, [builder, name, args](QWidget*) -> QWidget* {
            if (QWidget* content = builder(args))
                return content;
            return BasePage::create<UnavailablePage>(name, args);
        });
    }
    // The stack is looked up before the page is built, so without one no page is left without an
    // owner.
    PageNavigator* navigator = PageNavigator::of(context);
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
    openers().clear();
    record().clear();
}

} // namespace zv
