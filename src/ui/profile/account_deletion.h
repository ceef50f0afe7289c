#pragma once

class QWidget;

namespace zv {

/// The steps the deletion pages share.
namespace AccountDeletion {

/// The red accent of the deletion buttons.
inline constexpr unsigned kRedAccent = 0xFF5252;

/// Opens the confirmation page for the signed-in user's login kind: the
/// password page for phone (2) and e-mail (6) accounts, else the
/// authorisation page.
void openConfirmPage(QWidget* context);
/// After the server deleted the account: removes the user's records from
/// the device (`UserRecordsRemoval`), forgets the remembered sign-in
/// account, signs out (which closes the profile page) and closes `page`.
void afterDeleteAccount(QWidget* page);

} // namespace AccountDeletion

} // namespace zv
