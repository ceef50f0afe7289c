#pragma once

#include "ui/kit/abs_zv_button.h"
#include "ui/kit/kit_icon.h"

#include <QColor>
#include <functional>
#include <optional>

namespace zv {

struct ZVButtonCommonOptions
{
    std::optional<KitIcon::Kind> icon{};
    std::optional<QColor> textColor{};
    std::optional<QColor> bgColor{};
};

/// A solid button with corners of 8: its fill, and centred in it the icon
/// (when given) and the text. Without an action it is disabled.
class ZVButtonCommon final : public AbsZVButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVButtonCommon)

public:
    ZVButtonCommon(const QString& text, std::function<void()> onPressed,
                   const ZVButtonCommonOptions& options = {}, QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_bg; }
    QColor textColor() const { return m_fg; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<KitIcon::Kind> m_kind;
    QColor m_bg;
    QColor m_fg;
};

} // namespace zv
