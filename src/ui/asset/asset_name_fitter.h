#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>

class QLabel;

namespace zv {

/// Keeps a tile's one-line name whole where it can: whenever the label is
/// resized its font shrinks until the name fits (down to the amount floor),
/// so only a name too long even then is cut with "…". Owned by the label.
class AssetNameFitter final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetNameFitter)

public:
    /// Fits `label` from its present font on.
    explicit AssetNameFitter(QLabel* label);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();

    QPointer<QLabel> m_label;
    QFont m_font;
};

} // namespace zv
