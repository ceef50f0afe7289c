#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QToolButton;

namespace zv {

/// The bar under the share card: Data (show or hide the totals), Theme,
/// Share and Save, each a drawn icon over its label in white at 80 %.
class ShareCardBottomBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareCardBottomBar)

public:
    enum Item
    {
        Data = 0,
        Theme = 1,
        Share = 2,
        Save = 3,
    };

    static constexpr int kHeight = 60;

    ShareCardBottomBar(const QColor& background, std::function<void(Item)> onTap, QWidget* parent = nullptr);

    QToolButton* button(Item item) const { return m_buttons.at(item); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QList<QToolButton*> m_buttons;
};

} // namespace zv
