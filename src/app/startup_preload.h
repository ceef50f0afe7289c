#pragma once

namespace zv {

/// Loads what the first screen's steps would otherwise wait for on a thread
/// of its own, while start-up opens the settings, the account and the
/// database: OpenSSL's configuration and the ciphers of the stored account
/// (`Encrypt::warmUp`), then the system font configuration.
///
/// The account's first decryption makes OpenSSL read its configuration and
/// find the cipher (about a millisecond), and the first text the window
/// measures makes Qt load the font configuration (parsing every
/// configuration file and the font caches: several milliseconds), both on
/// the window's thread. Loaded beforehand, both find them ready. Both are the
/// process-wide state that would be loaded anyway, so nothing the user sees
/// changes.
class StartupPreload final
{
public:
    StartupPreload() = delete;

    /// Starts the loading; a second call while it runs does nothing.
    static void start();
    /// Waits until the loading has finished; at once when it never started.
    /// Called before the first widget is built, so that Qt never loads the
    /// font configuration a second time beside the thread.
    static void wait();
};

} // namespace zv
