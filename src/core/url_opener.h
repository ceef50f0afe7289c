#pragma once

class QUrl;

namespace zv {

/// Hands an address to the system's handler (as a rule the browser or the
/// mail program). The real one asks the desktop; tests install a recorder.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;

    /// Whether the system has a handler for the address.
    virtual bool canOpen(const QUrl& url) = 0;
    /// Opens the address; true when the system reports it opened.
    virtual bool open(const QUrl& url) = 0;

    /// Whether an address may reach the system's handler at all: http or
    /// https with a host, or mailto with exactly one address and at most the
    /// fields "subject" and "body". Other schemes (file, custom handlers)
    /// could run local programs, and other mail fields ("attach", "cc")
    /// could send local files or copies elsewhere.
    static bool mayOpen(const QUrl& url);

    static UrlOpener& instance();
    /// Replaces the opener; nullptr restores the desktop one. The caller keeps ownership.
    static void setInstance(UrlOpener* opener);
};

} // namespace zv
