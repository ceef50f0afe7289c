#pragma once

#include "model/asset_type.h"
#include "ui/kit/elided_label.h"

#include <QWidget>

namespace zv {

/// One tile of the asset type chooser: the type's icon above its name in
/// small text ("Error" for a type without a name), centred. The name shows
/// whole where it can: a little smaller on one line, or on two or three
/// lines when the tile has the height for them, before it is cut. Tiles of
/// one height keep the same room for their names, so their icons line up.
class AssetTypeItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetTypeItemWidget)

public:
    /// A name of a few short words may take up to this many lines.
    static constexpr int kMaxNameLines = 3;

    explicit AssetTypeItemWidget(const AssetType& type, QWidget* parent = nullptr);

    /// The text under the icon.
    static QString displayName(const AssetType& type);
    /// The fewest lines a name of `font` takes at `width`, between words, at
    /// its size or a little smaller (as far as the label shrinks), at most
    /// `kMaxNameLines`: a name in two languages a little smaller on two
    /// lines rather than its last two words apart on three.
    static int nameLines(const QString& name, const QFont& font, int width);
    /// The label of the name.
    ElidedLabel* nameLabel() const { return m_name; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ElidedLabel* m_name = nullptr;
};

} // namespace zv
