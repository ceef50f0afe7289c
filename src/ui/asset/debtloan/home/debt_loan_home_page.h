#pragma once

#include "ui/kit/base_page.h"

#include <QPointer>

class QBoxLayout;

namespace zv {

class DebtLoanHomeState;
class EmptyListHintWidget;
class LazyWidgetList;
class ZVAppBar;
class ZVButtonCommon;
class ZVRefreshIndicator;

/// The debts (sub-type 51) or loans (52) of one status: the open list with
/// Sort and Help on the app bar, the summary card over the rows and, at the
/// bottom, new debt or loan and the finished list; the finished list shows
/// only its rows. A pull (F5) asks the server at once. A thin view over
/// `DebtLoanHomeState`.
class DebtLoanHomePage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DebtLoanHomePage)

public:
    /// The help page's path under the deployment's help site.
    static constexpr const char* kHelpPath = "assets/zhaiwu.html";
    static constexpr int kListEndSpace = 32;
    /// Below this width the two bottom buttons stand one above the other.
    static constexpr int kOneRowMinWidth = 440;

    DebtLoanHomePage(Key key, int stype, int status, QWidget* parent = nullptr);
    ~DebtLoanHomePage() override;

    DebtLoanHomeState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    LazyWidgetList* list() const { return m_list; }
    EmptyListHintWidget* emptyHint() const { return m_empty; }
    ZVRefreshIndicator* refreshIndicator() const { return m_refresh; }
    /// Null on the finished list.
    QWidget* bottomBar() const { return m_bottom; }
    ZVButtonCommon* addButton() const { return m_add; }
    ZVButtonCommon* finishedButton() const { return m_finished; }
    QAbstractScrollArea* primaryScrollArea() const override;

    /// The actions (tests call them as a tap would).
    void openSort();
    void openHelp();
    void addNew();
    void openFinished();
    /// The pull: the server at once, the by-user flag set.
    void refreshByUser();

protected:
    void initState() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    QWidget* buildRow(int index);

    DebtLoanHomeState* m_state = nullptr;
    ZVAppBar* m_appBar = nullptr;
    ZVRefreshIndicator* m_refresh = nullptr;
    LazyWidgetList* m_list = nullptr;
    EmptyListHintWidget* m_empty = nullptr;
    QWidget* m_bottom = nullptr;
    QBoxLayout* m_bottomRow = nullptr;
    ZVButtonCommon* m_add = nullptr;
    ZVButtonCommon* m_finished = nullptr;
};

} // namespace zv
