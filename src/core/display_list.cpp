/*
 * Reads the attached screens from Qt afresh on each call, behind a replaceable global instance.
 */
#include "core/display_list.h"

#include <QGuiApplication>
#include <QScreen>

namespace zv {

namespace {

class ScreenDisplayList final : public DisplayList
{
public:
    QList<DisplayInfo> displays() const override
    {
        QList<DisplayInfo> result;
        // Screens belong to the GUI application; without one, as in a console program, the list is
        // empty.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return result;
        for (const QScreen* screen : QGuiApplication::screens()) {
            DisplayInfo info;
            info.fullSize = screen->size();
            const QSize visible = screen->availableSize();
            // An empty work area leaves visibleSize unset, so callers can tell it from a real
            // size.
            if (visible.isValid() && !visible.isEmpty())
                info.visibleSize = visible;
            result.append(info);
        }
        return result;
    }
};

ScreenDisplayList g_screens;
// Not null at any time: setInstance puts g_screens back when given nullptr.
DisplayList* g_list = &g_screens;

} // namespace

DisplayList& DisplayList::instance()
{
    return *g_list;
}

void DisplayList::setInstance(DisplayList* list)
{
    g_list = list ? list : &g_screens;
}

} // namespace zv
