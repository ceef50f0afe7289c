/*
 * Builds the frame of a tips sheet: a header, a scrolling middle and up to two buttons below it.
 * The middle holds a host widget that starts without rows; a subclass adds them once this
 * constructor has run. The buttons pass their presses to the caller's actions, and the main one
 * also hands over the sheet.
 */
#include "ui/kit/tips/base_tips_list_sheet.h"

#include "ui/kit/display/safe_area_empty.h"
#include "ui/kit/sheet/content_scroll_area.h"
#include "ui/kit/tips/simple_sheet_confirm_button_widget.h"
#include "ui/kit/tips/simple_sheet_header_widget.h"
#include "ui/theme/theme_helper.h"

#include <QVBoxLayout>

namespace zv {

BaseTipsListSheet::BaseTipsListSheet(Params params, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TipsListSheet"));
    const ThemeData& t = ThemeHelper::currentTheme();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new SimpleSheetHeaderWidget(params.title, std::nullopt, std::nullopt, this);
    column->addWidget(m_header);
    column->addSpacing(12);

    auto* content = new QWidget();
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    m_rowsHost = new QWidget(content);
    m_rowsLayout = new QVBoxLayout(m_rowsHost);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    list->addWidget(m_rowsHost);
    // Takes the spare height, so a few short rows stay together at the top instead of spreading
    // out.
    list->addStretch(1);

    auto* scroll = new ContentScrollArea(this);
    scroll->setContent(content);
    // A text taller than the sheet fades where it goes on.
    scroll->fadeEdges();
    // The only stretching item of the column: it gets the height that the header, the buttons and
    // the gaps leave.
    column->addWidget(scroll, 1);

    // The answers stay under the rows, in view however long the tips run.
    column->addSpacing(12);
    if (params.cancelText && !params.cancelText->isEmpty()) {
        m_cancel = new SimpleSheetConfirmButtonWidget(*params.cancelText, std::move(params.onCancel),
                                                      t.hintColor, this);
        m_cancel->setObjectName(QStringLiteral("tipsCancelButton"));
        column->addWidget(m_cancel);
        column->addSpacing(8);
    }
    if (params.confirmText) {
        auto onConfirm = std::move(params.onConfirm);
        // The button's action takes no argument while the caller's wants the sheet, so this lambda
        // supplies it; an absent action makes the press do nothing.
        m_confirm = new SimpleSheetConfirmButtonWidget(
            *params.confirmText,
            [this, onConfirm] {
                if (onConfirm)
                    onConfirm(this);
            },
            std::nullopt, this);
        m_confirm->setObjectName(QStringLiteral("tipsConfirmButton"));
        column->addWidget(m_confirm);
    }
    column->addWidget(new SafeAreaEmpty(0, this));
}

void BaseTipsListSheet::addRow(QWidget* row)
{
    // The row must not be null, as it is used at once. It becomes a child of the host and is
    // deleted with it.
    row->setParent(m_rowsHost);
    m_rowsLayout->addWidget(row);
    m_rows.append(row);
}

} // namespace zv
