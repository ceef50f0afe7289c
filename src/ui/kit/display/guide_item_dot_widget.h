#pragma once

#include <QWidget>

class QLabel;

namespace zv {

/// One line of a guide card: the text, wrapped, at the large body size
/// minus 1 with a line height of 1.5, after a small dot when `showDot`.
class GuideItemDotWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideItemDotWidget)

public:
    GuideItemDotWidget(const QString& text, bool showDot, QWidget* parent = nullptr);

    bool showsDot() const;
    QString text() const { return m_text; }

private:
    QString m_text;
    QWidget* m_dot = nullptr;
};

} // namespace zv
