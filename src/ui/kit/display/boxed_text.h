#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

namespace zv {

/// A short text drawn on a rounded box: the common body of the kit's labels
/// and badges. Subclasses give the look; it is asked for at every paint, so
/// looks taken from the theme follow a change of theme. The text is drawn as
/// plain text, never as markup.
class BoxedText : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BoxedText)

public:
    struct Look
    {
        QColor background = Qt::transparent;
        QColor textColor{};
        QColor outline = Qt::transparent;
        qreal outlineWidth = 0;
        qreal radius = 2;
        /// Between the box's edge and the text.
        QMargins padding{};
        /// Around the box, outside it.
        QMargins margin{};
        int fontSize = 10;
        /// One line cut with an ellipsis when the box gets less than the text's width.
        bool elide = false;
        /// Wrapped between words onto more lines, never cut, when the box
        /// gets less than the text's width (no narrower than its longest word).
        bool wrap = false;
    };

    explicit BoxedText(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    /// The text as drawn now (cut when elided).
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    virtual Look look() const = 0;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont lookFont(const Look& l) const;
    QRect boxRect(const Look& l) const;

    QString m_text;
};

} // namespace zv
