#pragma once

#include <QLabel>

namespace zv {

/// The kit's label. Its text is always shown as written: markup and links in
/// a text from the server, a synced record or the user appear as characters,
/// never as formatting or something to click. Kit controls that show such
/// texts build on it; a screen that really means rich text uses a QLabel
/// with Qt::RichText explicitly.
class PlainLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlainLabel)

public:
    explicit PlainLabel(QWidget* parent = nullptr);
    explicit PlainLabel(const QString& text, QWidget* parent = nullptr);
};

} // namespace zv
