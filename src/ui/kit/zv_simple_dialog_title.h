#pragma once

#include <QWidget>
#include <optional>

class QLabel;

namespace zv {

/// The title of a simple choice dialog: the title in bold over the subtitle
/// (small body style) when one is given, centred, padded 12, with a 0.5
/// line in the divider colour below.
class ZVSimpleDialogTitle final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZVSimpleDialogTitle)

public:
    explicit ZVSimpleDialogTitle(const QString& title, const std::optional<QString>& subTitle = std::nullopt,
                                 QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_title; }
    /// Null without a (non-empty) subtitle.
    QLabel* subTitleLabel() const { return m_subTitle; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title = nullptr;
    QLabel* m_subTitle = nullptr;
};

} // namespace zv
