#pragma once

#include <QImage>
#include <QString>

namespace zv {

/// The system clipboard: its text, and a picture put on it. The real one
/// uses the GUI clipboard; tests install a recorder.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
    virtual void setImage(const QImage& image) = 0;

    static Clipboard& instance();
    /// Replaces the clipboard; nullptr restores the system one. The caller keeps ownership.
    static void setInstance(Clipboard* clipboard);
};

} // namespace zv
