#pragma once

#include "ui/kit/base_page.h"
#include "ui/kit/sheet/action_item.h"

#include <QList>
#include <optional>

class QVBoxLayout;

namespace zv {

class LazyWidgetList;

/// The view of every list sheet: an optional header (`SheetTitleWidget`
/// with the sheet's actions) over a stack of the item list, the empty
/// placeholder while there are no items, and the loading indicator while a
/// sheet without given items is loading. Rows are built only when shown.
///
/// The loading order lives in `AbsListSheetState`; this base holds what
/// does not depend on the item type. Sheets are made with `BasePage::create`.
class AbsListSheetWidget : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AbsListSheetWidget)

public:
    struct Params
    {
        /// Without a title the sheet has no header.
        std::optional<QString> title;
        std::optional<QString> subTitle;
        /// The list is as tall as its items (true) or fills its space.
        bool shrinkWrap = true;
        /// The empty placeholder's text; "No data" when none.
        std::optional<QString> emptyHint;
    };

    static constexpr int kLoadingBox = 32;
    static constexpr int kLoadingRadius = 10;
    /// The least height of the list area while the first load runs: a
    /// sheet shown as a dialog is then a dialog, not a strip under its title.
    static constexpr int kLoadingAreaHeight = 160;

    bool isLoading() const { return m_loading; }
    /// Whether the items were given in advance (nothing is loaded then).
    bool hasGivenData() const { return m_hasData; }
    virtual int itemCount() const = 0;

    LazyWidgetList* list() const { return m_list; }
    /// The header; none without a title.
    QWidget* header() const { return m_header; }
    /// The shown empty placeholder; none while there are items.
    QWidget* emptyPlaceHolder() const;
    /// The shown loading indicator; none while not loading.
    QWidget* loadingIndicator() const;

protected:
    AbsListSheetWidget(Key key, Params params, bool hasData, QWidget* parent = nullptr);

    /// The header's action buttons; none by default.
    virtual QList<ActionItem> buildActions() { return {}; }
    /// The header: a `SheetTitleWidget` with the title, the subtitle and the actions.
    virtual QWidget* buildTitle(const QString& title, const std::optional<QString>& subTitle);
    /// The empty placeholder with `emptyHint` or "No data".
    virtual QWidget* buildEmptyPlaceHolder();
    /// The activity indicator of radius 10 centred in a box of 32 by 32.
    virtual QWidget* buildLoading();
    /// The row of the item at this index.
    virtual QWidget* buildItemAt(int index) = 0;
    /// Starts the first load once the sheet has been drawn.
    virtual void startFirstLoad() {}
    /// Whether the placeholder and the loading indicator may show; a sheet
    /// that puts something else in the list's place says no meanwhile.
    virtual bool overlaysAllowed() const { return true; }

    /// Builds the view; a sheet that overrides it calls it first.
    void initState() override;
    void showEvent(QShowEvent* event) override;

    /// Sets the loading flag; the indicator follows it at once.
    void setLoading(bool on);
    /// Shows the current items: new rows, the placeholder when there are none.
    void rebuild();
    /// Builds the header again in its place (a title or actions that follow
    /// the items); nothing for a sheet without a title.
    void refreshHeader();

    const Params& params() const { return m_params; }

private:
    void updateOverlays();

    Params m_params;
    bool m_hasData;
    bool m_loading = true;
    bool m_firstShown = false;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_header = nullptr;
    LazyWidgetList* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_loadingBox = nullptr;
    QWidget* m_listArea = nullptr;
};

} // namespace zv
