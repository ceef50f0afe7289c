#pragma once

namespace zv {

/// Whether the bookkeeping service can be reached, as the requests find it,
/// and the one notice that it cannot. A page that loads while the service is
/// unreachable keeps what the device holds: the user is told once, when the
/// service is first found unreachable, not with a failure toast per load.
/// A refresh the user asks for is told again (`userAsked`). Any answer of
/// the service ends the offline spell. UI thread only.
class OfflineNotice final
{
public:
    OfflineNotice() = delete;

    /// A request found no service (no connection, or none within the time).
    /// Told unless the request is quiet or the spell was told already.
    static void noteUnreachable(bool quiet);
    /// The service answered (whatever it said).
    static void noteAnswered();
    static bool isOffline();
    /// A refresh the user asked for: its failure to reach the service is
    /// told, even when the spell was told before.
    static void userAsked();
    /// Tells the notice when the service was last found unreachable and
    /// that was not told since the user asked (a refresh that sent nothing).
    static void tellIfOffline();
    /// Forgets the spell (tests, sign-out).
    static void reset();
};

} // namespace zv
