#pragma once

#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace zv {

class ProcessButton;
class RoundedCard;

/// Pieces shared by the pages of a book's administration (clearing,
/// migrating, deleting).
namespace BookAdminRows {

/// A row's trailing view: a value text (plain, in the secondary colour)
/// before the chevron; `*label` receives the text.
QWidget* valueWithChevron(QLabel** label, const QString& objectName);
/// A warning or note in the small hint style, wrapped.
QLabel* note(const QString& text, QWidget* parent = nullptr);
/// Lays out `page` as an administration page: the app bar over a column
/// that scrolls, 16 px from its edges with `spacing` between rows; the
/// page adds its rows to the returned layout.
QVBoxLayout* frame(QWidget* page, const QString& title, bool centerTitle, int spacing);
/// The rounded card that holds a page's option rows.
RoundedCard* card(QWidget* parent);
/// The page's action, in the error colour: each of these pages loses data.
ProcessButton* dangerButton(const QString& text, std::function<void()> onPressed, const QString& objectName,
                            QWidget* parent);
/// Asks for the confirmation code, then runs `start` if the page still lives.
void confirmThen(QWidget* page, std::function<void()> start);
/// Closes an administration page after its work: the dialog or pushed page
/// that holds it; false when it is embedded elsewhere (a settings pane).
bool close(QWidget* page);

} // namespace BookAdminRows

} // namespace zv
