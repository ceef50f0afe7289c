#pragma once

#include "model/book.h"
#include "ui/kit/base_page.h"
#include "ui/kit/zv_refresh_app_bar_button.h"

#include <QPointer>
#include <functional>
#include <optional>

class QScrollArea;
class QStackedWidget;

namespace zv {

class BookGridWidget;
class BookListState;
class LazyLoadEmptyPage;
class ZVAppBar;
class ZVRefreshIndicator;

/// The user's books as a grid of cover cards (`visible` 1), or the hidden
/// books (0). Shows the table's list first and asks the server when it is
/// empty or 12 hours old, or on a refresh (the bar's button, F5, the event
/// "book_refresh_local" with this visibility or none). Until the first list
/// it is only a titled bar. A tap on a card makes the book current and
/// closes the list. Signed in, the book list offers refresh, the options
/// (hidden books, the guide, the phone's column choice) and the add sheet
/// (new, copy, join).
class BookListPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BookListPage)

public:
    /// 1: the book list; 0: the hidden books.
    BookListPage(Key key, int visible = 1, QWidget* parent = nullptr);
    ~BookListPage() override;

    /// Opens the book list from `context`: a dialog on a desktop-sized
    /// window, a pushed page otherwise.
    static void start(QWidget* context, const std::optional<QString>& pageSource = std::nullopt);
    /// Registers the in-app link's opener ("open_book").
    static void registerPages();

    /// The book's details (its "more" control); no control while unset.
    static inline std::function<void(QWidget* context, const Book& book)> openDetail;
    /// The page that joins a book by invitation code.
    static inline std::function<void(QWidget* context)> openJoin;

    int visible() const { return m_visible; }
    BookListState* state() const { return m_state; }
    BookGridWidget* grid() const { return m_grid; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// Null while signed out or for the hidden books.
    ZVRefreshAppBarButton* refreshButton() const { return m_refresh; }
    /// The hidden books' empty hint; shown only while there are none.
    QWidget* emptyHint() const { return m_empty; }
    /// Whether the real page shows (after the first list).
    bool isContentShown() const;
    QAbstractScrollArea* primaryScrollArea() const override;
    /// The size it asks for as the desktop's dialog.
    QSize sizeHint() const override { return {560, 680}; }

    /// The add sheet: new, copy, join.
    void showAddOptionSheet();
    /// The options dialog.
    void showSettingSheet();
    /// The chooser of the book to copy.
    void chooseBookToCopy();
    /// Copies the book behind a loading dialog.
    void startCopyBook(const Book& book);
    void gotoUserGuide();
    /// `_refresh`: the bar's spinner, then the presenter's refresh.
    void refresh(bool force);

protected:
    EventHandlers initEventBus() override;
    void initState() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildEmptyPlaceHolder();
    void rebuild();
    void layoutGrid();
    void onCardTap(const Book& book);

    int m_visible;
    BookListState* m_state = nullptr;
    QStackedWidget* m_stack = nullptr;
    LazyLoadEmptyPage* m_lazy = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QPointer<ZVRefreshAppBarButton> m_refresh;
    ZVRefreshIndicator* m_indicator = nullptr;
    QScrollArea* m_scroll = nullptr;
    BookGridWidget* m_grid = nullptr;
    QWidget* m_empty = nullptr;
    bool m_built = false;
};

} // namespace zv
