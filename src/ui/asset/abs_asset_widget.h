#pragma once

#include "model/asset.h"
#include "ui/kit/option/tap_surface.h"

#include <functional>

namespace zv {

class ZVCheckBox;

/// The frame of an asset row: icon, 12 apart the expanding middle part, then
/// the row's end and, on a multiple-choice list, a check box. Card colour,
/// a hair-line on top, 16 inside at the sides and 12 above and below; the
/// last row of a group rounds its bottom corners (8) so that the group and
/// its header read as one card. A tap, or a change of the check box, calls
/// `onAssetClick` with the asset.
class AbsAssetWidget : public TapSurface
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsAssetWidget)

public:
    using OnAssetClick = std::function<void(const Asset&)>;

    struct Options
    {
        OnAssetClick onAssetClick{};
        bool isMultipleSelect = false;
        bool isSelected = false;
        /// "Hidden" on assets whose status is not 0.
        bool showHideLabel = true;
    };

    static constexpr int kPaddingH = 16;
    static constexpr int kPaddingV = 12;
    static constexpr int kGap = 12;
    static constexpr int kLastRadius = 8;

    const Asset& asset() const { return m_asset; }
    const Options& options() const { return m_options; }
    /// None unless the list is multiple choice.
    ZVCheckBox* checkBox() const { return m_checkBox; }

protected:
    AbsAssetWidget(const Asset& asset, Options options, QWidget* parent);

    /// Lays the row out; `end` may be none.
    void setUpFrame(QWidget* icon, QWidget* middle, QWidget* end);
    void paintEvent(QPaintEvent* event) override;

    Asset m_asset;
    Options m_options;

private:
    ZVCheckBox* m_checkBox = nullptr;
};

} // namespace zv
