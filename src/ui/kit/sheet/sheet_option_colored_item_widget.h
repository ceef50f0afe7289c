#pragma once

#include "ui/theme/theme_data.h"

#include <QColor>
#include <QIcon>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zv {

class TapCard;

/// The tinted option card of option sheets: margins of 16 (below only for
/// the last card), a surface of `color` at 10% with corners 12, and inside,
/// padded 16, the image (`iconUrl` wins over `icon`), the title in `color`
/// (bold) over the subtitle, and a check mark when selected and an arrow
/// with `showArrow`. A tap runs `onTap`.
class SheetOptionColoredItemWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetOptionColoredItemWidget)

public:
    struct Params
    {
        std::optional<QString> iconUrl;
        std::optional<QIcon> icon;
        QString title;
        std::optional<QString> subTitle;
        QColor color;
        std::function<void()> onTap;
        bool isLast = false;
        bool selected = false;
        bool showArrow = false;
        std::optional<TextStyle> subTitleStyle;
    };

    static constexpr int kImageSize = 32;
    static constexpr int kCorner = 12;

    explicit SheetOptionColoredItemWidget(Params params, QWidget* parent = nullptr);

    TapCard* card() const { return m_card; }
    /// The image at `iconUrl`, or the tinted `icon`; none without either.
    QWidget* leading() const { return m_leading; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* subTitleLabel() const { return m_subTitle; }
    QWidget* checkMark() const { return m_check; }
    QWidget* arrow() const { return m_arrow; }

private:
    TapCard* m_card = nullptr;
    QWidget* m_leading = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_subTitle = nullptr;
    QWidget* m_check = nullptr;
    QWidget* m_arrow = nullptr;
};

} // namespace zv
