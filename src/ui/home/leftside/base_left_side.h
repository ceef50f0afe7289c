#pragma once

#include "ui/kit/base_page.h"

#include <QStringList>

class QVBoxLayout;

namespace zv {

class LeftSideItemWidget;

/// What the rail and the drawer share: both rebuild when somebody signs in
/// or out ("account.change") and when the user record is refreshed
/// ("account.refresh"), and pass "bills" to `onTabIndex` on "book.switch"
/// (the rail returns to the month view; the drawer has nothing for it).
///
/// Both follow a change of theme at once: the content is built again in
/// the new theme's colours (it sets them when it is built).
///
/// Signing out deselects the panes that only exist for a signed-in user
/// ("cards", "install_repeat", "baoxiao"), so the last user's cards,
/// recurring bills or reimbursements do not stay on screen.
class BaseLeftSide : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseLeftSide)

public:
    ~BaseLeftSide() override;

    /// Selects the key (the rail); the drawer opens the key's page instead.
    virtual void onTabIndex(const QString& key);
    /// The items that show, in their order.
    QList<LeftSideItemWidget*> shownItems() const;
    QStringList shownKeys() const;
    /// The shown item of the key, else null.
    LeftSideItemWidget* item(const QString& key) const;

    /// What `build` made last.
    QWidget* content() const { return m_content; }
    /// How often the content was built (tests).
    int buildCount() const { return m_builds; }

protected:
    explicit BaseLeftSide(Key key, QWidget* parent = nullptr);

    EventHandlers initEventBus() override;
    void initState() override;
    void changeEvent(QEvent* event) override;
    /// Builds the content anew into `content`, which is emptied first.
    virtual void build(QWidget* content) = 0;
    /// A scrolling column on the colour filling `content`; its layout.
    static QVBoxLayout* scrollingColumn(QWidget* content, const QColor& background, const QString& name);
    /// Throws the content away and builds it again.
    void rebuild();

private:
    void onAccountChange(const QVariant& signedIn);

    QWidget* m_content = nullptr;
    int m_builds = 0;
    /// Whether the content was built in the dark theme.
    bool m_builtDark = false;
    bool m_rebuildQueued = false;
};

} // namespace zv
