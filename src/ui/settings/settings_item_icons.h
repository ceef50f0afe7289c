#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace zv {

/// The pictures of the settings rows: "assets/settings/<id>.svg", 24 high
/// unless another size is given, in their own colours or in `tint`.
class SettingsItemIcons final
{
public:
    SettingsItemIcons() = delete;

    static constexpr int kSize = 24;

    static QString pathOf(const QString& id);
    static QWidget* build(const QString& id, int size = kSize, std::optional<QColor> tint = std::nullopt,
                          QWidget* parent = nullptr);
};

} // namespace zv
