#pragma once

#include "ui/kit/plain_label.h"

namespace zv {

/// A plain-text label that ends its text with "…" when it has not the room
/// for it (titles in bars and rows). By default it keeps to one line; with
/// `setMaxLines` it first wraps between words onto that many lines and only
/// the last line is cut. `text()` keeps the whole text. It never shrinks
/// below its first characters and the "…", so a squeezed row still says
/// what it is.
class ElidedLabel final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    /// Lines the text may wrap onto before it is cut (at least 1).
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }

    /// The text as drawn at the current width, its lines joined.
    QString shownText() const;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The lines drawn at a text width: wrapped, the last one elided.
    QStringList linesAt(int width) const;

    int m_maxLines = 1;
};

} // namespace zv
