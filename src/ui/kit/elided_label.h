#pragma once

#include "ui/kit/plain_label.h"

namespace zv {

/// A plain-text label that ends its text with "…" when it has not the room
/// for it (titles in bars and rows). By default it keeps to one line; with
/// `setMaxLines` it first wraps between words onto that many lines and only
/// the last line is cut. `text()` keeps the whole text. It never shrinks
/// below its first characters and the "…", so a squeezed row still says
/// what it is. With `setShrinkToFit` a text that does not fit first gets a
/// smaller font (down to 3/4 of the label's, 9 px at the least), on one line
/// if it can, else on its lines broken between words; it is cut only when
/// it still does not fit.
class ElidedLabel final : public PlainLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(const QString& text = QString(), QWidget* parent = nullptr);

    /// Lines the text may wrap onto before it is cut (at least 1).
    void setMaxLines(int lines);
    int maxLines() const { return m_maxLines; }
    void setShrinkToFit(bool on);
    /// A text broken onto two lines breaks where the lines come out most
    /// alike in width rather than as late as the first line allows (a name
    /// in two languages breaks between them, not inside the second).
    void setBalancedLines(bool on);
    /// The font the text is drawn with at the current width.
    QFont shownFont() const;

    /// The text as drawn at the current width, its lines joined.
    QString shownText() const;
    /// The lines as drawn at the current width.
    QStringList shownLines() const;
    /// Whether the label, this wide, shows its whole text in its own font,
    /// its lines broken only where a line may break.
    bool showsWholeAt(int width) const;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The lines drawn at a text width in a font: wrapped, the last one elided.
    QStringList linesAt(int width, const QFont& font) const;
    /// The font for a text width: the label's, or smaller while shrinking lets
    /// more of the text show.
    QFont fontAt(int width) const;
    /// Whether lines hold the whole text, broken only where a line may break.
    bool wholeBetweenBreaks(const QStringList& lines) const;

    int m_maxLines = 1;
    bool m_shrink = false;
    bool m_balanced = false;
};

} // namespace zv
