#pragma once

#include <QWidget>
#include <functional>

class QAbstractButton;
class QLabel;

namespace zv {

/// The tips card of the balance-correction page: what changing a balance
/// does with and without a correction bill, with a close button whose
/// action the host gives (it remembers the card was closed and hides it).
class AssetDiffHintWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetDiffHintWidget)

public:
    static constexpr int kCorner = 8;
    static constexpr int kPadding = 16;
    static constexpr int kTopSpace = 12;

    explicit AssetDiffHintWidget(std::function<void()> onClose, QWidget* parent = nullptr);

    QAbstractButton* closeButton() const { return m_close; }
    /// The two bullet lines' texts.
    QList<QLabel*> bulletLabels() const { return m_bullets; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildBullet(const QString& text);

    QAbstractButton* m_close = nullptr;
    QList<QLabel*> m_bullets;
};

} // namespace zv
