/*
 * Builds fixed catalogues from tables compiled into the program: book kinds as JSON in either
 * language, and cover pictures as SVG text. A cover's position in the colour table gives its path,
 * and `coverSvg` turns a path back into a position through the same list of paths, so the two
 * directions cannot disagree.
 */
#include "server/default_book_catalogue.h"

namespace zv::server {

namespace {

struct Cover
{
    const char* from;
    const char* to;
};

// The order matters to callers: inserting a pair in the middle would make the paths after it show
// other colours, while appending one leaves existing paths as they are.
const QList<Cover>& covers()
{
    static const QList<Cover> all{
        {"#3E7CB1", "#81A4CD"}, {"#2A9D8F", "#8AB17D"}, {"#E76F51", "#F4A261"},
        {"#6D597A", "#B56576"}, {"#264653", "#2A9D8F"}, {"#5F0F40", "#9A031E"},
    };
    return all;
}

} // namespace

QList<QJsonObject> DefaultBookCatalogue::bookTypes(bool chinese)
{
    struct Entry
    {
        int type;
        const char* zh;
        const char* en;
        const char* zhDesc;
        const char* enDesc;
        const char* icon;
    };
    static const QList<Entry> all{
        {0, "日常账本", "Daily", "记录日常收支", "Everyday spending and income", "icons/food.svg"},
        {1, "旅行账本", "Travel", "一次旅行的花费", "The costs of one trip", "icons/travel.svg"},
        {2, "装修账本", "Home Renovation", "装修的每一笔开销", "Every cost of a renovation",
         "icons/home.svg"},
        {3, "生意账本", "Business", "小生意的进出账", "The takings and costs of a small business",
         "icons/parttime.svg"},
    };
    QList<QJsonObject> out;
    for (const Entry& e : all) {
        out << QJsonObject{{QStringLiteral("type"), e.type},
                           {QStringLiteral("name"), QString::fromUtf8(chinese ? e.zh : e.en)},
                           {QStringLiteral("desc"), QString::fromUtf8(chinese ? e.zhDesc : e.enDesc)},
                           {QStringLiteral("icon"), QString::fromLatin1(e.icon)}};
    }
    return out;
}

QStringList DefaultBookCatalogue::coverPaths()
{
    QStringList paths;
    // Paths count from 1, so the six pairs give covers/1.svg to covers/6.svg.
    for (int i = 0; i < covers().size(); ++i)
        paths << QStringLiteral("covers/%1.svg").arg(i + 1);
    return paths;
}

QByteArray DefaultBookCatalogue::coverSvg(const QString& path)
{
    // Only an exact match counts: covers/2.svg gives index 1, the pair #2A9D8F and #8AB17D, while
    // covers/7.svg or a path with a leading slash gives -1 and an empty result.
    const int index = int(coverPaths().indexOf(path));
    if (index < 0)
        return {};
    const Cover& c = covers().at(index);
    return QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"694\" height=\"280\">"
                             "<defs><linearGradient id=\"g\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">"
                             "<stop offset=\"0\" stop-color=\"") +
           c.from + QByteArrayLiteral("\"/><stop offset=\"1\" stop-color=\"") + c.to +
           QByteArrayLiteral("\"/></linearGradient></defs>"
                             "<rect width=\"694\" height=\"280\" fill=\"url(#g)\"/>"
                             "<circle cx=\"600\" cy=\"40\" r=\"120\" fill=\"#ffffff\" fill-opacity=\"0.12\"/>"
                             "</svg>");
}

} // namespace zv::server
