#pragma once

#include <QWidget>

namespace zv {

/// A currency's logo in a box `width` wide and two thirds as high: the
/// picture at its `logo` address (loaded once and cached by the image
/// cache), or, without an address, a rounded tile with the currency code.
class CurrencyLogoWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyLogoWidget)

public:
    CurrencyLogoWidget(const QString& logo, const QString& code, int width, QWidget* parent = nullptr);

    /// The logo width of a row in this window: 42 on phones, 64 elsewhere.
    static int widthFor(const QWidget* context);
    bool isPlaceholder() const { return m_placeholder; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_code;
    bool m_placeholder;
};

} // namespace zv
