#pragma once

#include <QProxyStyle>

namespace zv {

/// The application's widget style: Fusion, with the kit's thin scroll bars
/// (a 4 wide rounded handle in the theme's hint colour, no arrows, no track)
/// on every list and page, so no view falls back to the system's bars.
class KitStyle : public QProxyStyle
{
    Q_OBJECT
public:
    KitStyle();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace zv
