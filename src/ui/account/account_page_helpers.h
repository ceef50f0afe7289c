#pragma once

#include "core/event_bus.h"

#include <QPair>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace zv {

/// Closes an account page wherever it sits on its page stack: the flows
/// close every page of a sign-in or a registration at once when the user is
/// signed in, also those another page covers. Never removes a stack's root.
void closeAccountPage(QWidget* page);

/// The "account.change" handler of the account pages: once a user is
/// signed in the page closes, whichever page signed the user in.
QPair<QString, EventBus::Callback> closeOnSignIn(QWidget* page);

/// Gives an account page the card colour and its zero-margin column, which
/// holds the app bar and then the body.
QVBoxLayout* buildAccountPageColumn(QWidget* page);

/// The body of the account pages: a scrolling area on the card colour with
/// the form centred at the width `WidthResponsiveFrame` gives it. `fill`
/// adds the form's rows to its column.
QWidget* buildAccountBody(QWidget* parent, const std::function<void(QWidget* form, QVBoxLayout* column)>& fill);

/// "Hi! Welcome to Zelvik." at 20 pt, bold.
QLabel* buildWelcomeLine(QWidget* parent);

/// A flat text button in the theme's text-button colour.
QPushButton* buildTextButton(const QString& text, QWidget* parent);

} // namespace zv
