#pragma once

#include "ui/kit/base_page.h"

#include <QList>

class QLabel;
class QStackedWidget;

namespace zv {

class FlowLayout;
class LazyWidgetList;
class TapSurface;
class UserLogState;
class ZVAppBar;

/// The signed-in user's log of data-changing operations (at most the 400
/// newest entries), narrowed by tag chips; a tap on an entry copies its
/// message. It reads the log when it opens and when the tag changes.
class UserLogPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserLogPage)

public:
    explicit UserLogPage(Key key, QWidget* parent = nullptr);
    ~UserLogPage() override;

    UserLogState* state() const { return m_state; }
    ZVAppBar* appBar() const { return m_appBar; }
    LazyWidgetList* list() const { return m_list; }
    /// The chips, "All" first; empty while no entry has a tag.
    QList<TapSurface*> chips() const { return m_chips; }
    QWidget* chipRow() const { return m_chipRow; }
    QLabel* errorLabel() const { return m_error; }
    QWidget* emptyHint() const { return m_empty; }
    QAbstractScrollArea* primaryScrollArea() const override;

protected:
    void initState() override;

private:
    void rebuild();
    TapSurface* buildChip(const QString& text, bool chosen, const std::optional<QString>& tag);

    UserLogState* m_state;
    ZVAppBar* m_appBar = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_error = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_chipRow = nullptr;
    FlowLayout* m_chipFlow = nullptr;
    QList<TapSurface*> m_chips;
    LazyWidgetList* m_list = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace zv
