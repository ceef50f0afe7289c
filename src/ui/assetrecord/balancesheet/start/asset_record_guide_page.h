#pragma once

#include <QWidget>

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

private:
    Kind m_kind;
    QWidget* m_demo = nullptr;
};

} // namespace zv
