/*
 * Keeps one table for the whole process from a page to the function that opens it. An opener has
 * to be registered with setOpener() before open() can reach its page; until then open() returns
 * false.
 */
#include "ui/goto/goto_pages.h"

#include <QHash>

namespace zv {

namespace {
QHash<int, GotoPages::Opener>& openers()
{
    static QHash<int, GotoPages::Opener> map;
    return map;
}
} // namespace

void GotoPages::setOpener(GotoPage page, Opener opener)
{
    // An empty opener removes the entry, so open() does not call an empty function.
    if (opener)
        openers().insert(int(page), std::move(opener));
    else
        openers().remove(int(page));
}

bool GotoPages::hasOpener(GotoPage page)
{
    return openers().contains(int(page));
}

bool GotoPages::open(GotoPage page, QWidget* context, const GotoPageArgs& args)
{
    const auto it = openers().constFind(int(page));
    if (it == openers().constEnd())
        return false;
    // A copy: the opener may replace the registration while it runs.
    const Opener opener = it.value();
    opener(context, args);
    return true;
}

void GotoPages::reset()
{
    openers().clear();
}

} // namespace zv
