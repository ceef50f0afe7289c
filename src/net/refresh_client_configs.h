#pragma once

#include <QCoroTask>

namespace zv {

/// Refreshes the client configuration from the server ("client/init") when
/// the signed-in user's stamp "time_refresh_client_configs" is missing or
/// more than four hours old. Sends the held configuration version
/// ("client_config_version", -1 for none) and, until a call has completed
/// once, the new-install mark.
///
/// On code 200 it stores what the reply carries: the device's configuration
/// values with their version, the signed-in user's record (announced with
/// "account.refresh" when notify is set) and switches, then the stamp. Any
/// completed call marks the device as installed ("app_has_installed"). A
/// reply that cannot be read abandons the rest of the refresh. Nothing is
/// reported to the caller or the user: problems go to the debug log.
///
/// The user's parts are applied only while the user who asked is still the
/// one signed in, so a sign-out or a change of user during the call never
/// puts one account's record or switches under another.
QCoro::Task<void> refreshClientConfigs(bool notify);

} // namespace zv
