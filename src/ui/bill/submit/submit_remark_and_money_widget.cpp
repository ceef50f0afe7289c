/*
 * Puts a remark editor and a clickable amount in one row and keeps them in step with the entry
 * through its signals. A change of amount or bill type rewrites the label's text and colours, a
 * change of the fee or coupon check shows or hides the whole row, and an edit of the remark refits
 * the field's height. The remark text is kept in the editor itself, while the amount is read from
 * the entry each time. The entry is held by reference and must outlive the widget.
 */
#include "ui/bill/submit/submit_remark_and_money_widget.h"

#include "i18n/s.h"
#include "ui/bill/submit/bill_editor_state.h"
#include "ui/kit/page_helpers.h"
#include "ui/theme/font_configs.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>

namespace zv {

SubmitRemarkAndMoneyWidget::SubmitRemarkAndMoneyWidget(BillEditorState& entry,
                                                       std::function<void()> onMoneyTap, QWidget* parent)
    : QWidget(parent), m_entry(entry), m_onMoneyTap(std::move(onMoneyTap))
{
    setObjectName(QStringLiteral("remark_and_money"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 4, 12, 4);
    row->setSpacing(8);

    m_remark = new QPlainTextEdit(this);
    m_remark->setObjectName(QStringLiteral("remark_field"));
    m_remark->setPlaceholderText(S::input_bill_remark_hint());
    m_remark->setFrameShape(QFrame::NoFrame);
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_remark->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The Tab key leaves the field instead of typing a tab into the remark.
    m_remark->setTabChangesFocus(true);
    m_remark->setStyleSheet(
        QStringLiteral("QPlainTextEdit{background:transparent;border:none;padding:0px;margin:0px;}"));
    QFont f = FontConfigs::font(ThemeHelper::currentTheme().bodyMedium.size);
    if (const auto weight = FontConfigs::getFontWeightForSpan(this))
        f.setWeight(QFont::Weight(*weight));
    m_remark->setFont(f);
    row->addWidget(m_remark, 1);

    m_money = new QLabel(this);
    m_money->setObjectName(QStringLiteral("money_label"));
    m_money->setTextFormat(Qt::PlainText);
    m_money->setCursor(Qt::PointingHandCursor);
    m_money->setContentsMargins(8, 2, 8, 2);
    m_money->setFont(FontConfigs::font(24));
    // QLabel has no click signal, so clicks on the amount are caught in eventFilter().
    m_money->installEventFilter(this);
    row->addWidget(m_money, 0, Qt::AlignVCenter);

    connect(m_remark->document(), &QTextDocument::contentsChanged, this, [this] { fitRemarkHeight(); });
    connect(&m_entry, &BillEditorState::moneyChanged, this, [this] { updateMoney(); });
    connect(&m_entry, &BillEditorState::billTypeChanged, this, [this] { updateMoney(); });
    connect(&m_entry, &BillEditorState::feeCheckChanged, this, [this] { updateVisibility(); });
    connect(&m_entry, &BillEditorState::couponCheckChanged, this, [this] { updateVisibility(); });
    // A transfer's amount is in the theme's text colour: picked again in the new theme.
    new ThemeChangeWatcher(m_money, [this] { updateMoney(); });
    // The signals only report later changes, so each update runs once here to take in the state
    // the entry already has.
    updateMoney();
    fitRemarkHeight();
    updateVisibility();
}

QString SubmitRemarkAndMoneyWidget::remark() const
{
    return m_remark->toPlainText();
}

void SubmitRemarkAndMoneyWidget::setRemark(const QString& text)
{
    m_remark->setPlainText(text);
}

void SubmitRemarkAndMoneyWidget::setCurrencyChip(QWidget* chip)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    // Inserting at the amount's index moves the amount one place on: with the remark at 0 and the
    // amount at 1, the chip takes 1 and the amount 2. The cast relies on the constructor having
    // installed a QHBoxLayout.
    row->insertWidget(row->indexOf(m_money), chip, 0, Qt::AlignVCenter);
    m_currencyChip = chip;
}

// Either check alone hides the row; it comes back when both are off. The parent is tested because
// show() on a widget without one would open it as a separate window.
void SubmitRemarkAndMoneyWidget::updateVisibility()
{
    const bool shown = !m_entry.feeCheck() && !m_entry.couponCheck();
    if (!shown)
        hide();
    else if (isHidden() && parentWidget())
        show();
}

void SubmitRemarkAndMoneyWidget::updateMoney()
{
    m_money->setText(m_entry.money());
    const QColor color = getBillColor(m_entry.billType());
    QColor bg = color;
    // Only the copy becomes translucent, so the text stays opaque. HexArgb keeps the alpha, which
    // a plain name() would drop: 0.08 of 255 is about 20, so the background starts with #14.
    bg.setAlphaF(0.08);
    m_money->setStyleSheet(QStringLiteral("QLabel{color:%1;background:%2;border-radius:4px;}")
                               .arg(color.name(), bg.name(QColor::HexArgb)));
}

// Counts lines as laid out, so a wrapped paragraph counts once per visual line. A block without
// laid-out lines counts as one, which gives an empty remark the height of one line.
void SubmitRemarkAndMoneyWidget::fitRemarkHeight()
{
    const QFontMetrics fm(m_remark->font());
    int lines = 0;
    for (QTextBlock b = m_remark->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    // Past three lines the field scrolls instead of growing.
    m_remark->setVerticalScrollBarPolicy(lines > kMaxRemarkLines ? Qt::ScrollBarAsNeeded
                                                                 : Qt::ScrollBarAlwaysOff);
    // The count is clamped only after the scroll bar policy is chosen; clamped earlier, it could
    // never exceed the limit and the bar would stay off. Five lines get the height of three and a
    // scroll bar.
    lines = std::clamp(lines, 1, kMaxRemarkLines);
    const QMargins margins = m_remark->contentsMargins();
    // Everything around the text that the fixed height must include. With a document margin of 4
    // and no other margins or frame this is 8 + 2 = 10, so two lines of 20 make a field 50 high.
    const int frame = 2 * int(std::ceil(m_remark->document()->documentMargin())) + margins.top() +
                      margins.bottom() + 2 * m_remark->frameWidth() + 2;
    m_remark->setFixedHeight(lines * fm.lineSpacing() + frame);
}

// Each mouse release on the amount is consumed here, whichever button it was, but only the left
// one calls the callback, and only if one was given.
bool SubmitRemarkAndMoneyWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_money && event->type() == QEvent::MouseButtonRelease) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_onMoneyTap)
            m_onMoneyTap();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zv
