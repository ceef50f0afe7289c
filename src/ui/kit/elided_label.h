#pragma once

#include <QLabel>

namespace zv {

/// A one-line plain-text label that ends its text with "…" when it is
/// narrower than the text (titles in bars and rows). `text()` keeps the
/// whole text; the label can shrink to nothing.
class ElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    /// The text as drawn at the current width.
    QString shownText() const;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
