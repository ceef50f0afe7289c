#pragma once

#include <QColor>
#include <QLineF>
#include <QList>
#include <QWidget>

namespace zv {

/// A text struck through, also when it wraps. The text is drawn in the
/// widget's font and text colour, broken between characters; the strike is
/// one line at half height when the text fits, else two: at a quarter of
/// the height as long as the first line, and at three quarters as long as
/// the rest (a text of three or more lines is struck on those two bands).
class LineThrough final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineThrough)

public:
    explicit LineThrough(const QString& text, const QColor& color = Qt::black, qreal strokeWidth = 1.5,
                         QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    /// The text's lines in a width of `width`.
    QStringList linesFor(int width) const;
    /// The strike lines in a width of `width`, in widget coordinates.
    QList<QLineF> strikesFor(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
    qreal m_strokeWidth;
};

} // namespace zv
