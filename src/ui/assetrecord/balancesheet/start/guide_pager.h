#pragma once

#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace zv {

/// A horizontal pager: one page fills the view at a time, moved by a
/// sideways drag (a fifth of the width turns the page) or by `animateTo`
/// over a given time with an ease curve.
class GuidePager final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuidePager)

public:
    explicit GuidePager(QWidget* parent = nullptr);

    /// Takes ownership.
    void addPage(QWidget* page);
    int count() const { return int(m_pages.size()); }
    int currentIndex() const { return m_index; }
    QWidget* page(int index) const { return m_pages.value(index); }

    /// Moves to the page over `ms` milliseconds (0: at once).
    void animateTo(int index, int ms);

Q_SIGNALS:
    /// The page shown changed.
    void currentChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(double offset);
    void settle(int index);

    QList<QWidget*> m_pages;
    QVariantAnimation* m_animation = nullptr;
    int m_index = 0;
    double m_offset = 0; // in page widths
    bool m_dragging = false;
    double m_pressX = 0;
    double m_pressOffset = 0;
};

} // namespace zv
