#pragma once

#include "ui/kit/base_page.h"

#include <functional>

class QToolButton;

namespace zv {

class GuideDotsIndicator;
class GuidePager;

/// The guide to the net-worth records: three pages (the feature, the balance
/// sheet, the asset trend) with Close, the page dots and Next / Get Started.
/// Close ends the flow and stores nothing, so the guide comes back next time;
/// Get Started puts the initialisation page in its place with the callback.
class AssetRecordSettingPage final : public BasePage
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetRecordSettingPage)

public:
    static constexpr int kPageCount = 3;
    static constexpr int kNextMs = 400;
    static constexpr int kDotMs = 200;

    AssetRecordSettingPage(Key key, std::function<void()> callback, QWidget* parent = nullptr);

    /// Pushes the guide.
    static void start(QWidget* context, std::function<void()> callback);

    int currentIndex() const;
    GuidePager* pager() const { return m_pager; }
    GuideDotsIndicator* dots() const { return m_dots; }
    QToolButton* closeButton() const { return m_close; }
    QToolButton* nextButton() const { return m_next; }

    void onClose();
    /// Next step on pages 0 and 1, Get Started on page 2.
    void onNext();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refreshBar();

    std::function<void()> m_callback;
    GuidePager* m_pager = nullptr;
    GuideDotsIndicator* m_dots = nullptr;
    QToolButton* m_close = nullptr;
    QToolButton* m_next = nullptr;
};

} // namespace zv
