#pragma once

#include <QString>

class QWidget;

namespace zv {

class DialogOverlay;

/// Opens an address outside the application (the system's browser or mail
/// program) and tells the user when that fails: a machine without a browser
/// must not leave a tap without an answer. The dialog shows the address and
/// copies it to the clipboard on request, so the user can open it elsewhere.
/// An address `UrlOpener::mayOpen` refuses is never offered: it is only logged.
class OutsideLink final
{
public:
    OutsideLink() = delete;

    /// `openUrl` with the same arguments; on a failure of an allowed
    /// address, `showNotOpened` over the window of `context`. True when
    /// the system reports it opened.
    static bool open(QWidget* context, const QString& url, bool beautyUrl = true);
    /// The dialog that says the address could not be opened, with its Copy
    /// button; a mail link offers its e-mail address. Shown over the window
    /// of `context`, else over the active window; without any window the
    /// message and the address go to a toast. Null when no dialog was shown.
    static DialogOverlay* showNotOpened(QWidget* context, const QString& address);
    /// What the dialog shows and copies: the e-mail address of a mail link,
    /// else the address itself.
    static QString copiedText(const QString& address);
};

} // namespace zv
