#pragma once

#include "model/asset.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace zv {

class SheetTitleWidget;

/// The details of one account in a sheet: the title with the delete action,
/// then the lines that apply: bank (sub-types 12 and 21), initial amount,
/// creation date, whether it counts in the total assets, and the remark,
/// which a tap copies.
class AssetInfoSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AssetInfoSheet)

public:
    AssetInfoSheet(const Asset& asset, std::function<void()> onDelete, QWidget* parent = nullptr);

    /// (title, value) of every line, in order.
    struct Line
    {
        QString title;
        QString value;
    };
    static QList<Line> linesOf(const Asset& asset);

    SheetTitleWidget* titleWidget() const { return m_title; }
    /// The remark line; null without a remark.
    QWidget* remarkLine() const { return m_remark; }

private:
    SheetTitleWidget* m_title = nullptr;
    QWidget* m_remark = nullptr;
};

} // namespace zv
