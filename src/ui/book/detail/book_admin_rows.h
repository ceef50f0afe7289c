#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace zv {

/// Pieces shared by the pages of a book's administration (clearing,
/// migrating, deleting).
namespace BookAdminRows {

/// A row's trailing view: a value text (plain, in the secondary colour)
/// before the chevron; `*label` receives the text.
QWidget* valueWithChevron(QLabel** label, const QString& objectName);
/// A warning or note in the small hint style, wrapped.
QLabel* note(const QString& text, QWidget* parent = nullptr);
/// Closes an administration page after its work: the dialog or pushed page
/// that holds it; false when it is embedded elsewhere (a settings pane).
bool close(QWidget* page);

} // namespace BookAdminRows

} // namespace zv
