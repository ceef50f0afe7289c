#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zv {

/// The pages the in-app link router can open.
enum class GotoPage
{
    BudgetManage,
    Import,
    Export,
    Labs,
    ClearBook,
    Settings,
    CurrencyManage,
    BookList,
    RepeatTaskTab,
    CalendarHub,
    WebView,
    TuCao,
};

/// What the router passes to a page: the first tab (RepeatTaskTab), year
/// and month (CalendarHub, 0 for none), and for the web pages the product
/// site's home address, the title, the address, the flag and the user-agent
/// text the page must use for that address.
struct GotoPageArgs
{
    int initialTab = 0;
    int year = 0;
    int month = 0;
    QString homeUrl;
    std::optional<QString> title;
    QString url;
    bool flag = false;
    QString userAgent;
};

/// The registry through which the router opens pages it cannot include: the
/// screens register an opener for their page at start-up.
class GotoPages final
{
public:
    using Opener = std::function<void(QWidget* context, const GotoPageArgs& args)>;

    GotoPages() = delete;

    /// Sets the page's opener; an empty one removes it.
    static void setOpener(GotoPage page, Opener opener);
    static bool hasOpener(GotoPage page);
    /// Opens the page; false when no opener is registered for it.
    static bool open(GotoPage page, QWidget* context, const GotoPageArgs& args);
    /// Removes every opener (tests).
    static void reset();
};

} // namespace zv
