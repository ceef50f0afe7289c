#pragma once

#include <QJsonObject>
#include <QList>

namespace zv::server {

/// The category trees the local service starts every book with: twelve
/// spending and five income categories with their sub-categories, named in
/// Chinese or English, in server form (top-level categories with their
/// "sublist"), with icons given as the service's own paths. The ids are
/// fixed; a user's book receives copies under new ids.
class DefaultCategories final
{
public:
    static QList<QJsonObject> tree(bool chinese);
};

} // namespace zv::server
