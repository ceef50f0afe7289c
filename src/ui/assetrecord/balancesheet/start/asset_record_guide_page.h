#pragma once

#include <QWidget>

class QScrollArea;
class QSpacerItem;

namespace zv {

/// One page of the net-worth guide: a scrolling column with the header
/// picture, the title and the page's texts. Page 1 ends with the link that
/// explains a balance sheet at length.
class AssetRecordGuidePage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetRecordGuidePage)

public:
    enum class Kind
    {
        Welcome,
        BalanceSheet,
        AssetLine,
    };

    explicit AssetRecordGuidePage(Kind kind, QWidget* parent = nullptr);

    static QString pictureOf(Kind kind);
    Kind kind() const { return m_kind; }
    /// The sample-report link of the balance-sheet page; null on the others.
    QWidget* demoLink() const { return m_demo; }

    /// What the link does: the long explanation in a sheet.
    void showDemo();
    /// The gap above the picture: its full height while the page fits, less
    /// on a short window, so that the texts need not scroll.
    int topGap() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitTopGap();

    Kind m_kind;
    QWidget* m_demo = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_body = nullptr;
    QSpacerItem* m_topGap = nullptr;
};

} // namespace zv
