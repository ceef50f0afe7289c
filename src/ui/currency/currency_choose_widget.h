#pragma once

#include <QAbstractButton>
#include <functional>

namespace zv {

/// A currency code in medium weight followed by a right arrow on a tile
/// with corners of 4, spoken as "Switch Currency"; while enabled a tap calls
/// `onTap`; a disabled one looks the same and does not react.
class CurrencyChooseWidget final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CurrencyChooseWidget)

public:
    CurrencyChooseWidget(const QString& code, std::function<void()> onTap, bool enabled = true,
                         QWidget* parent = nullptr);

    QString code() const { return text(); }
    void setCode(const QString& code);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont codeFont() const;
};

} // namespace zv
