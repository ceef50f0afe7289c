#pragma once

#include "model/asset.h"

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

/// The trailing part of the editor's limit row: the card's own limit as
/// money text (when set and not negative), the card whose limit it shares
/// with that card's own limit under its name, "Not set" when neither shows,
/// and an arrow.
class SetCreditLimitWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetCreditLimitWidget)

public:
    SetCreditLimitWidget(std::optional<double> limit, const std::optional<Asset>& sharedAsset,
                         QWidget* parent = nullptr);

    /// The texts shown, left to right (tests).
    QStringList shownTexts() const;

private:
    QList<QLabel*> m_labels;
};

} // namespace zv
