#pragma once

#include "ui/kit/base_page.h"
#include "ui/share/share_card_params.h"
#include "ui/share/year_card_widget.h"

#include <QByteArray>
#include <QPointer>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace zv {

class ActivityIndicator;
class ShareCardBottomBar;
class ShareCardPageState;
class YearCardWidget;
class ZVAppBar;

/// The yearly report page: the share card over the page's card colour,
/// with a bar to show or hide the totals, switch theme, share or save the
/// card as a PNG. A spinner shows while the card data loads; when it cannot
/// be made the page says so and offers a way out. Esc closes, Ctrl+S saves.
class ShareCardPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareCardPage)

public:
    static constexpr int kMaxCardBox = 400;
    static constexpr double kCardCorner = 16;

    ShareCardPage(Key key, ShareCardParams params, QWidget* parent = nullptr);
    ~ShareCardPage() override;

    ShareCardPageState& state() const { return *m_state; }
    /// The card shown; null until the data is there.
    YearCardWidget* card() const { return m_card; }
    ShareCardBottomBar* bottomBar() const { return m_bottomBar; }
    ZVAppBar* appBar() const { return m_appBar; }
    /// The busy indicator in the title; null until the data is there.
    ActivityIndicator* busyIndicator() const { return m_busy; }

    /// The card as PNG bytes at the display's pixel ratio, with square
    /// corners; empty when there is no card.
    QByteArray captureCard();
    /// Closes the page.
    void leave();

    void tapSave();
    void tapShare();

protected:
    void initState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshView();
    void showLoading();
    void showFailed();
    void showContent();
    void rebuildCard();
    void clearBody();
    ZVAppBar* buildAppBar(QWidget* titleWidget, bool withDivider);

    ShareCardPageState* m_state = nullptr;
    QVBoxLayout* m_column = nullptr;
    ZVAppBar* m_appBar = nullptr;
    QWidget* m_body = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_cardBox = nullptr;
    QPointer<YearCardWidget> m_card;
    ActivityIndicator* m_busy = nullptr;
    ShareCardBottomBar* m_bottomBar = nullptr;
    bool m_contentShown = false;
    bool m_small = false;
    int m_shownTheme = -1;
    int m_shownDataMode = -1;
};

} // namespace zv
