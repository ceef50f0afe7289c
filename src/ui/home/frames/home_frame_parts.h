#pragma once

#include <QString>

class QAbstractButton;
class QWidget;

namespace zv {

class FabButton;

/// Pieces the phone and tablet home frames share.
class HomeFrameParts final
{
public:
    HomeFrameParts() = delete;

    /// The month chooser of the home month (the book's range entry shown);
    /// a choice becomes the new home month.
    static QWidget* buildMonthTitle();
    /// Opens the calendar hub on the home month.
    static QAbstractButton* buildCalendarAction(QWidget* parent);
    /// Opens the statistics of the home month.
    static QAbstractButton* buildStatAction(QWidget* parent);
    /// Whether the list has rows; a list that says nothing counts as empty.
    /// The month list sets its "isEmpty" property.
    static bool listIsEmpty(const QWidget* list);
    /// The floating add button, or none: none while nobody is signed in and
    /// the list is missing or empty. A press opens a spending, a hold an income.
    static FabButton* buildFab(QWidget* parent, const QWidget* list);
    /// Scrolls the first list inside `page` back to the top.
    static void scrollToTop(QWidget* page);
};

} // namespace zv
