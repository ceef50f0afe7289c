#pragma once

#include <QLabel>

namespace zv {

/// A one-line plain-text label that cuts its text with an ellipsis at the
/// end when it gets less room than the text needs; text() keeps the whole.
class ElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    /// The text as drawn now.
    QString shownText() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zv
