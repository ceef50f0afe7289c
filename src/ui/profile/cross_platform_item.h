#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace zv {

/// One platform on which the product exists, with where its row leads: an
/// address (http or https) opens in the browser, any other text is an
/// instruction shown as a toast.
struct CrossPlatformItem
{
    QString icon; // file name under the resource host's "app/" folder
    QString name;
    std::optional<QString> description;
    QString link;

    /// The icon's full address on the resource host.
    QString getIcon() const;
    bool linkIsAddress() const;

    /// The seven platforms, in the order shown.
    static QList<CrossPlatformItem> platforms();
};

/// The positions of the cross-platform list: the header at 0, the device
/// row (signed in only), the group title, then the platform rows.
struct CrossPlatformPositions
{
    int deviceRow = -1; // -1 when signed out
    int groupTitle = 1;
    int firstPlatform = 2;
    int count = 0;

    static CrossPlatformPositions of(bool signedIn, int platformCount);
};

} // namespace zv
