#pragma once

#include "ui/kit/base_page.h"

namespace zv {

class GuideHomeState;
class LazyWidgetList;
class SearchWidgetInList;
class ZVAppBar;

/// The help page: a search field over the list of common questions with
/// their answers, steps and links. The search runs 200 ms after the last
/// keystroke; a new keyword replaces the list.
class GuideHomePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuideHomePage)

public:
    explicit GuideHomePage(Key key, QWidget* parent = nullptr);
    ~GuideHomePage() override;

    /// The named page "GuideHomePage" (the drawer's feedback entry and the
    /// settings pane).
    static void registerPages();

    GuideHomeState* state() const { return m_state; }
    SearchWidgetInList* search() const { return m_search; }
    LazyWidgetList* list() const { return m_list; }
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuild();

    GuideHomeState* m_state;
    ZVAppBar* m_appBar = nullptr;
    SearchWidgetInList* m_search = nullptr;
    LazyWidgetList* m_list = nullptr;
};

} // namespace zv
