#pragma once

#include <QWidget>
#include <functional>
#include <optional>

class QVBoxLayout;

namespace zv {

class SimpleSheetConfirmButtonWidget;
class SimpleSheetHeaderWidget;

/// A sheet that explains something in rows: the closable header with the
/// title, then a list as tall as its content (scrolling when the sheet is
/// shorter) of the rows, the secondary button (only for a non-empty
/// `cancelText`, in the hint colour) above the main button (whenever
/// `confirmText` is given, even empty), and a bottom gap. Neither button
/// closes the sheet: the callers' actions do.
///
/// `IndexTipsListSheet` and `TileTipsListSheet` fill the rows.
class BaseTipsListSheet : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseTipsListSheet)

public:
    struct Params
    {
        QString title;
        std::optional<QString> confirmText;
        /// Receives the sheet.
        std::function<void(QWidget* sheet)> onConfirm;
        std::optional<QString> cancelText;
        std::function<void()> onCancel;
    };

    SimpleSheetHeaderWidget* header() const { return m_header; }
    /// The main button; none without `confirmText`.
    SimpleSheetConfirmButtonWidget* confirmButton() const { return m_confirm; }
    /// The secondary button; none for an absent or empty `cancelText`.
    SimpleSheetConfirmButtonWidget* cancelButton() const { return m_cancel; }
    QList<QWidget*> rows() const { return m_rows; }

protected:
    BaseTipsListSheet(Params params, QWidget* parent = nullptr);

    /// Appends a row to the list, above the buttons.
    void addRow(QWidget* row);

private:
    SimpleSheetHeaderWidget* m_header = nullptr;
    SimpleSheetConfirmButtonWidget* m_confirm = nullptr;
    SimpleSheetConfirmButtonWidget* m_cancel = nullptr;
    QVBoxLayout* m_rowsLayout = nullptr;
    QWidget* m_rowsHost = nullptr;
    QList<QWidget*> m_rows;
};

} // namespace zv
