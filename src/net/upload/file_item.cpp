/*
 * Fills one template with the item's fields; key and path go in together, so a "%5" inside the key
 * stays as it is.
 */
#include "net/upload/file_item.h"

namespace zv {

QString FileItem::toString() const
{
    return QStringLiteral("file-item-info:type=%1; status=%2; percent=%3; fileKey=%4; path=%5")
        .arg(type)
        .arg(status)
        .arg(percent)
        .arg(fileKey, path);
}

} // namespace zv
