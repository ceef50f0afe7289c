#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace zv {

/// A horizontal row of pages of which one fills the view at a time. Pages
/// stay alive when not shown. `jumpTo` moves at once and reports the page;
/// `animateTo` glides there with an ease curve and reports nothing. A
/// sideways swipe (horizontal wheel or touchpad) asks for the neighbouring
/// page through `pageChanged`; the owner decides whether to move.
class CateManagePageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CateManagePageView)

public:
    explicit CateManagePageView(QWidget* parent = nullptr);

    /// Takes ownership.
    void addPage(QWidget* page);
    int count() const { return int(m_pages.size()); }
    QWidget* page(int index) const { return m_pages.value(index); }
    /// The page nearest to the shown position.
    int currentIndex() const;
    /// The shown position in pages (fractional while gliding).
    double position() const { return m_position; }
    bool isAnimating() const;

    void jumpTo(int index);
    /// Glides to the page in `durationMs`; `finished` follows.
    void animateTo(int index, int durationMs);

Q_SIGNALS:
    /// A jump or a swipe reached, or asks for, this page.
    void pageChanged(int index);
    /// A glide ended.
    void animationFinished();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void place();

    QList<QWidget*> m_pages;
    double m_position = 0;
    QVariantAnimation* m_glide = nullptr;
    int m_swipe = 0;
};

} // namespace zv
