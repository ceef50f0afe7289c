#pragma once

#include <QTextEdit>

namespace zv {

/// A read-only plain text with a line height of its own (a factor of the
/// font size), wrapped to the width it gets and as tall as its lines. A label
/// cannot space its lines; this can, and never reads its text as markup.
class LineSpacedLabel final : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LineSpacedLabel)

public:
    LineSpacedLabel(const QString& text, double lineHeight, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyLineHeight();

    double m_lineHeight;
};

} // namespace zv
