#pragma once

#include <QString>

namespace zv {

/// The system clipboard's text. The real one uses the GUI clipboard; tests
/// install a recorder.
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;

    static Clipboard& instance();
    /// Replaces the clipboard; nullptr restores the system one. The caller keeps ownership.
    static void setInstance(Clipboard* clipboard);
};

} // namespace zv
