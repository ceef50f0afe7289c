#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

namespace zv {

class BillEditorState;

/// The bill kinds of a new bill as tabs in the editor's app bar: bold
/// labels of 16, the current one and its indicator (as wide as the label)
/// in the colour of the current bill type, the others in the disabled
/// colour. A tap reports the index; the editor moves the page, which sets
/// the current tab.
class SubmitBillTabWidget final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SubmitBillTabWidget)

public:
    static constexpr int kTabPadding = 14;
    static constexpr int kMinTabPadding = 4;
    static constexpr int kIndicatorHeight = 3;

    SubmitBillTabWidget(const QStringList& titles, int currentIndex, BillEditorState& entry,
                        std::function<void(int)> onTap, QWidget* parent = nullptr);

    int count() const { return int(m_titles.size()); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    const QStringList& titles() const { return m_titles; }
    /// Where the tab sits (tests tap it there).
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFont tabFont() const;
    int tabWidth(int index) const;
    int textWidth() const;
    int padding() const;

    QStringList m_titles;
    int m_current;
    BillEditorState& m_entry;
    std::function<void(int)> m_onTap;
};

} // namespace zv
