/*
 * Holds a fixed table of line drawings and wraps one of them into a complete SVG document on
 * request. svg() looks a name up and puts the shared frame, the entry's colour and its figure
 * together; path() only forms the address text and does not consult the table. The table is the
 * single source of names: what names() lists is what svg() can draw. Nothing changes after the
 * table is built, so the methods need no order of calls.
 */
#include "server/default_icons.h"

#include <QHash>

namespace zv::server {

namespace {

// Both pointers refer to string literals, so the table owns no text and entries are cheap to copy.
struct Icon
{
    // Goes unescaped into a single-quoted stroke attribute, so it must be a plain SVG colour
    // without quotes.
    const char* colour;
    // The white figure in a 24 x 24 box, as SVG elements.
    const char* figure;
};

// Strokes are white, 1.8 wide with round ends, unless an element says otherwise.
const QHash<QString, Icon>& icons()
{
    // Figures use single quotes inside so that the C++ literals need no escapes. They set neither
    // stroke nor fill and inherit both from the group that svg() puts around them; a figure with
    // its own stroke would no longer follow the entry's colour. Coordinates have to stay within 0
    // to 24, or the view box cuts them off.
    static const QHash<QString, Icon> all{
        {QStringLiteral("food"), {"#F08A3C", "<path d='M8 5v6M6 5v4a2 2 0 0 0 4 0V5M8 11v8M16 5c-2 1-2 5 0 6v8'/>"}},
        {QStringLiteral("shopping"), {"#E25D7A", "<path d='M6 9h12l-1 10H7z'/><path d='M9 9V7a3 3 0 0 1 6 0v2'/>"}},
        {QStringLiteral("transport"), {"#3D8BEF", "<rect x='6' y='5' width='12' height='11' rx='2'/><path d='M6 11h12M8 19l1-3M16 19l-1-3'/>"}},
        {QStringLiteral("home"), {"#8D6E63", "<path d='M5 12l7-6 7 6M7 10v9h10v-9'/><path d='M11 19v-4h2v4'/>"}},
        {QStringLiteral("utilities"), {"#F2B705", "<path d='M13 4l-6 9h5l-1 7 6-9h-5z'/>"}},
        {QStringLiteral("phone"), {"#26A69A", "<rect x='8' y='4' width='8' height='16' rx='2'/><path d='M11 17h2'/>"}},
        {QStringLiteral("fun"), {"#AB47BC", "<circle cx='12' cy='12' r='7'/><path d='M10 9l5 3-5 3z'/>"}},
        {QStringLiteral("health"), {"#EF5350", "<path d='M12 7v10M7 12h10'/><rect x='5' y='5' width='14' height='14' rx='3'/>"}},
        {QStringLiteral("learning"), {"#5C6BC0", "<path d='M4 9l8-4 8 4-8 4z'/><path d='M8 11v4c2 2 6 2 8 0v-4'/>"}},
        {QStringLiteral("social"), {"#EC407A", "<path d='M12 19s-7-4-7-9a3.5 3.5 0 0 1 7-1 3.5 3.5 0 0 1 7 1c0 5-7 9-7 9z'/>"}},
        {QStringLiteral("travel"), {"#29B6F6", "<path d='M4 14l16-6-5 12-3-5z'/><path d='M12 15l3-7'/>"}},
        {QStringLiteral("family"), {"#66BB6A", "<circle cx='9' cy='8' r='2.5'/><circle cx='16' cy='10' r='2'/><path d='M5 19c0-4 8-4 8 0M13 19c0-3 6-3 6 0'/>"}},
        {QStringLiteral("other"), {"#90A4AE", "<circle cx='7' cy='12' r='1'/><circle cx='12' cy='12' r='1'/><circle cx='17' cy='12' r='1'/>"}},
        {QStringLiteral("salary"), {"#43A047", "<rect x='4' y='7' width='16' height='10' rx='2'/><circle cx='12' cy='12' r='2.5'/>"}},
        {QStringLiteral("bonus"), {"#FFB300", "<path d='M12 4l2.4 5 5.4.6-4 3.7 1.1 5.4L12 16l-4.9 2.7 1.1-5.4-4-3.7 5.4-.6z'/>"}},
        {QStringLiteral("invest"), {"#00897B", "<path d='M4 17l5-5 4 3 7-8'/><path d='M15 7h5v5'/>"}},
        {QStringLiteral("parttime"), {"#7E57C2", "<rect x='5' y='8' width='14' height='10' rx='2'/><path d='M9 8V6h6v2M5 13h14'/>"}},
        {QStringLiteral("gift"), {"#D81B60", "<rect x='5' y='10' width='14' height='9'/><path d='M4 10h16M12 10v9M12 10c-2-4-6-3-4 0M12 10c2-4 6-3 4 0'/>"}},
        {QStringLiteral("cash"), {"#FB8C00", "<rect x='4' y='7' width='16' height='10' rx='1'/><path d='M12 9v6M10 10.5h3a1.5 1.5 0 0 1 0 3h-2'/>"}},
        {QStringLiteral("card"), {"#1E88E5", "<rect x='4' y='6' width='16' height='12' rx='2'/><path d='M4 10h16M7 15h4'/>"}},
        {QStringLiteral("wallet"), {"#00ACC1", "<path d='M5 8h13v11H5z'/><path d='M5 8l10-3v3M14 13h4'/>"}},
        {QStringLiteral("credit"), {"#E53935", "<rect x='4' y='6' width='16' height='12' rx='2'/><path d='M4 10h16M15 15h2'/>"}},
        {QStringLiteral("prepaid"), {"#8E24AA", "<rect x='6' y='4' width='12' height='16' rx='2'/><path d='M9 8h6M9 12h6'/>"}},
        {QStringLiteral("stocks"), {"#C62828", "<path d='M7 6v12M17 6v12'/><rect x='5' y='9' width='4' height='5'/><rect x='15' y='8' width='4' height='7'/>"}},
        {QStringLiteral("funds"), {"#2E7D32", "<circle cx='12' cy='12' r='7'/><path d='M12 5v7h7'/>"}},
        {QStringLiteral("bank"), {"#546E7A", "<path d='M4 9l8-4 8 4zM6 10v7M10 10v7M14 10v7M18 10v7M4 19h16'/>"}},
    };
    return all;
}

} // namespace

QByteArray DefaultIcons::svg(const QString& name)
{
    // The lookup is exact and case-sensitive: "Food" does not find "food".
    const auto it = icons().constFind(name);
    // The end iterator must not be dereferenced below, so an unknown name leaves here with an
    // empty array, which a caller can tell from a real picture.
    if (it == icons().constEnd())
        return {};
    // A line figure on a clear ground: the app tints category icons with
    // one colour over their own round backdrop, so a filled disc here would
    // come out as a plain blot.
    return QByteArrayLiteral(
               "<svg xmlns='http://www.w3.org/2000/svg' width='96' height='96' viewBox='0 0 24 24'>"
               "<g fill='none' stroke='") +
           it->colour +
           QByteArrayLiteral("' stroke-width='1.8' stroke-linecap='round' stroke-linejoin='round'>") +
           it->figure + QByteArrayLiteral("</g></svg>");
}

// The name is not checked: "food" gives "icons/food.svg", and an unknown name gives a path just as
// well.
QString DefaultIcons::path(const QString& name)
{
    return QStringLiteral("icons/") + name + QStringLiteral(".svg");
}

// The keys come from a QHash, so their order is arbitrary and not that of the table; sort the list
// where order matters.
QStringList DefaultIcons::names()
{
    return icons().keys();
}

} // namespace zv::server
