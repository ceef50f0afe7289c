#pragma once

#include <QObject>
#include <QString>

namespace zv {

/// The localized name of the active server region, shared by every region
/// field: `refresh` after a region switch makes them all show the new name.
class LocationProvider final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LocationProvider)

public:
    static LocationProvider& instance();

    /// "Chinese mainland" or "Not Chinese mainland", in the current language.
    static QString locationName();
    /// Tells every region field to show the region again.
    void refresh();
    /// Switches the region (mainland or overseas) and refreshes the fields.
    void switchTo(bool overseas);

Q_SIGNALS:
    void changed();

private:
    LocationProvider() = default;
};

} // namespace zv
