/*
 * Builds two pieces for the related sections of the preview: a bill row and a busy indicator. The
 * row's own click is switched off, and an event filter parented to it turns a left-button release
 * inside the row into a queued call of the given callback.
 */
#include "ui/bill/preview/bill_preview_row.h"

#include "ui/bill/bill_item_widget.h"
#include "ui/kit/activity_indicator.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace zv {

namespace {

class PreviewRowTap final : public QObject
{
public:
    PreviewRowTap(Bill bill, std::function<void(const Bill&)> onTap, QObject* parent)
        : QObject(parent), m_bill(std::move(bill)), m_onTap(std::move(onTap))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A release outside the row's rectangle is ignored, so dragging off the row cancels the
        // tap. An empty callback leaves the filter without effect.
        if (event->type() == QEvent::MouseButtonRelease && m_onTap) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* row = qobject_cast<QWidget*>(watched);
            if (mouse->button() == Qt::LeftButton && row &&
                row->rect().contains(mouse->position().toPoint())) {
                // The tap may close the sheet that holds the row: act once the release is done.
                const Bill bill = m_bill;
                // The queued lambda holds its own copies, so the callback outlives this filter
                // even if it destroys the row.
                const auto onTap = m_onTap;
                // The row is the context object: if it is destroyed first, Qt drops the call.
                QMetaObject::invokeMethod(
                    row, [onTap, bill] { onTap(bill); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    Bill m_bill;
    std::function<void(const Bill&)> m_onTap;
};

} // namespace

BillItemWidget* buildPreviewBillRow(const Bill& bill, const BillItemOptions& options,
                                    std::function<void(const Bill&)> onTap, QWidget* parent)
{
    BillItemOptions rowOptions = options;
    rowOptions.canClick = false;
    auto* row = new BillItemWidget(0, bill, rowOptions, parent);
    row->setCursor(Qt::PointingHandCursor);
    row->installEventFilter(new PreviewRowTap(bill, std::move(onTap), row));
    return row;
}

QWidget* buildPreviewBusyIndicator(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("related_busy"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 12);
    column->addWidget(new ActivityIndicator(20, QColor(), box), 0, Qt::AlignHCenter);
    return box;
}

} // namespace zv
