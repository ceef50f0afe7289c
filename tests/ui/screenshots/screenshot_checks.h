#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zv::test {

/// What the screenshot test reads off a shown window, each check a list of
/// findings (empty when the window passes). They look at the widgets, not
/// at pixels, wherever a widget can tell.
class ScreenshotChecks final
{
public:
    ScreenshotChecks() = delete;

    /// Characters of the visible texts that no installed font can draw.
    static QStringList missingGlyphs(const QWidget* root);
    /// One-line labels with a line of text wider than the label: cut off
    /// without an elision. Eliding labels and amount labels (which shrink
    /// their font) are left to `cutFigures`.
    static QStringList clippedLabels(const QWidget* root);
    /// Lists and tables that scroll sideways.
    static QStringList sidewaysLists(const QWidget* root);
    /// Action buttons of an open dialog or bottom panel not wholly in view.
    static QStringList hiddenActions(const QWidget* root);
    /// Icon widgets that paint nothing but a flat colour.
    static QStringList emptyIcons(const QWidget* root);
    /// Amounts and counts drawn less than whole: an amount label that cannot
    /// show its text, a label marked as a figure (`FigureMark`) that is
    /// elided or clipped, an eliding label whose cut text holds an amount, a
    /// pie label that lost its share or amount.
    static QStringList cutFigures(const QWidget* root);
    /// Content wider than the window: a page or a control running past the
    /// window's right edge, or a page that scrolls up and down whose content
    /// is wider than its view (cut at the right, or scrolled sideways).
    static QStringList widePages(const QWidget* root);
    /// Chinese in an English render that comes from the English text table
    /// (not from user data, which may be in any language): a whole run of
    /// Chinese characters of a shown text that is a run of an English text.
    /// A language named in its own tongue is left alone.
    static QStringList chineseInEnglish(const QWidget* root);
    /// A page that stands in for one the test did not register (titled with
    /// the page's class name), or any page title that is a class name of the window.
    static QStringList classNameTitles(const QWidget* root);

    /// The part of `w` that its ancestors up to `root` leave in view, in
    /// root's coordinates.
    static QRect shownPart(const QWidget* w, const QWidget* root);
};

} // namespace zv::test
