/*
 * Builds the card in one pass from a ready-made AssetDetailHeader: caption, balance, optional
 * installment tile, optional credit columns, then a divider and the button row. The header's
 * values are read during construction and not stored, so the card shows a snapshot. Taps go to the
 * callbacks in Actions, and the child pointers kept along the way serve the accessors, staying
 * null or empty for parts that were not built.
 */
#include "ui/asset/detail/asset_detail_header_widget.h"

#include "i18n/s.h"
#include "ui/asset/detail/asset_detail_entry_button2.h"
#include "ui/kit/display/header_item_widget.h"
#include "ui/kit/kit_icon.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/plain_label.h"
#include "ui/theme/theme_change_watcher.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace zv {

namespace {

// A one-pixel line in the divider colour, painted (a filled frame takes
// the style sheet's background instead).
class DetailHeaderLine final : public QWidget
{
public:
    // Only the thickness is fixed; the layout stretches the line along its other direction.
    DetailHeaderLine(Qt::Orientation orientation, QWidget* parent) : QWidget(parent)
    {
        if (orientation == Qt::Horizontal)
            setFixedHeight(1);
        else
            setFixedWidth(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is looked up at each paint, so a repaint after a theme change picks up the
        // new divider colour.
        QPainter p(this);
        p.fillRect(rect(), ThemeHelper::currentTheme().dividerColor);
    }
};

QWidget* detailLine(Qt::Orientation orientation, QWidget* parent)
{
    return new DetailHeaderLine(orientation, parent);
}

// The colour is baked into the pixmap, so an icon made here keeps the old tint after a theme
// change until it is built again.
QIcon tintedIcon(const QString& asset)
{
    const QColor color = ThemeHelper::currentTheme().scheme.onSurface;
    return QIcon(KitIcon::assetPixmap(asset, color, 36));
}

} // namespace

AssetDetailHeaderWidget::AssetDetailHeaderWidget(const AssetDetailHeader& header, Actions actions,
                                                 QWidget* parent)
    : TapSurface(parent)
{
    setObjectName(QStringLiteral("AssetDetailHeaderWidget"));
    setCorners(CornerRadii::all(8));
    const ThemeData& theme = ThemeHelper::currentTheme();

    // The side and bottom margins are zero so that the divider and the buttons reach the card's
    // edges; only the top is padded.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 24, 0, 0);
    column->setSpacing(0);

    m_caption = new PlainLabel(header.caption, this);
    m_caption->setObjectName(QStringLiteral("detailCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    // A copy of the theme's style, so the surplus changes stay with this caption.
    TextStyle captionStyle = theme.bodySmall;
    if (header.captionKind == AssetDetailHeader::CaptionKind::Surplus) {
        captionStyle.color = theme.scheme.secondary;
        captionStyle.size = 12;
    }
    applyTextStyle(m_caption, captionStyle);
    column->addWidget(m_caption);

    m_money = new PlainLabel(header.money, this);
    m_money->setObjectName(QStringLiteral("detailMoney"));
    m_money->setAlignment(Qt::AlignCenter);
    applyTextStyle(m_money, buildMoneyBoldText(26));
    column->addWidget(m_money);

    // Without this text both installment pointers stay null, which callers of the accessors must
    // expect.
    if (header.installment) {
        m_installment = new TapSurface(this);
        m_installment->setObjectName(QStringLiteral("installmentTile"));
        m_installment->setFill(QColor(Qt::transparent));
        m_installment->setCorners(CornerRadii::all(4));
        auto* box = new QHBoxLayout(m_installment);
        box->setContentsMargins(6, 2, 6, 2);
        m_installmentLabel = new PlainLabel(*header.installment, m_installment);
        TextStyle style = theme.bodySmall;
        style.color = theme.scheme.secondary;
        applyTextStyle(m_installmentLabel, style);
        // The underline is set on a copy of the label's current font, taken after the style is
        // applied, so the other font settings carry over.
        QFont font = m_installmentLabel->font();
        font.setUnderline(true);
        m_installmentLabel->setFont(font);
        box->addWidget(m_installmentLabel);
        // Moving is fine because actions is this constructor's own copy and neither builder below
        // reads onInstallment.
        m_installment->setOnTap(std::move(actions.onInstallment));
        column->addWidget(m_installment, 0, Qt::AlignHCenter);
    }

    if (header.isCredit) {
        column->addSpacing(24);
        column->addWidget(buildColumns(header, actions));
    }
    column->addSpacing(24);
    column->addWidget(detailLine(Qt::Horizontal, this));
    column->addWidget(buildButtons(actions));
}

QWidget* AssetDetailHeaderWidget::buildColumns(const AssetDetailHeader& header, const Actions& actions)
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    // Appends to m_columns in call order, so the calls below must stay limit, statement,
    // repayment. The item starts without a parent and gets one when it is added to a layout.
    const auto item = [&](const AssetDetailHeader::Column& c) {
        auto* w =
            new HeaderItemWidget(c.caption, c.value, c.isSet ? buildMoneyBoldText(16) : theme.bodySmall);
        m_columns << w;
        return w;
    };
    HeaderItemWidget* limit = item(header.limit);
    limit->setObjectName(QStringLiteral("limitColumn"));
    // A shared limit is wrapped in a tap surface with no margins; either way the cell has stretch
    // 1, so the three columns get equal shares of the row.
    if (header.sharedLimit) {
        m_limitTap = new TapSurface(box);
        m_limitTap->setObjectName(QStringLiteral("sharedLimitTap"));
        m_limitTap->setFill(QColor(Qt::transparent));
        m_limitTap->setCorners(CornerRadii::all(6));
        auto* inner = new QVBoxLayout(m_limitTap);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->addWidget(limit);
        m_limitTap->setOnTap(actions.onSharedLimit);
        row->addWidget(m_limitTap, 1);
    } else {
        row->addWidget(limit, 1);
    }
    HeaderItemWidget* statement = item(header.statement);
    statement->setObjectName(QStringLiteral("statementColumn"));
    row->addWidget(statement, 1);
    HeaderItemWidget* repayment = item(header.repayment);
    repayment->setObjectName(QStringLiteral("repaymentColumn"));
    row->addWidget(repayment, 1);
    return box;
}

QWidget* AssetDetailHeaderWidget::buildButtons(const Actions& actions)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const auto add = [&](const QString& title, const QString& icon, std::function<void()> onTap,
                         const CornerRadii& shape, const QString& name) {
        // A divider goes before each button but the first: three buttons get two lines, and
        // without Trend two buttons get one.
        if (!m_buttons.isEmpty())
            row->addWidget(detailLine(Qt::Vertical, box));
        auto* button = new AssetDetailEntryButton2(title, tintedIcon(icon), std::move(onTap), shape, box);
        button->setObjectName(name);
        // The lambda holds its own copy of the icon path, as the reference passed in ends with the
        // call, and tints the icon afresh for the new theme.
        new ThemeChangeWatcher(button, [button, icon] { button->setIcon(tintedIcon(icon)); });
        m_buttons << button;
        row->addWidget(button, 1);
    };
    // The radius of 8 matches the card's own corners, so the outermost buttons follow its
    // rounding.
    const CornerRadii bottomLeft{0, 0, 8, 0};
    const bool withTrend = bool(actions.onTrend);
    if (withTrend)
        add(S::asset_line_title_short(), QStringLiteral("assets/icons/ic_stacked_line_chart.svg"),
            actions.onTrend, bottomLeft, QStringLiteral("trendButton"));
    // Without Trend this button is the leftmost one and takes over the rounded corner.
    add(S::stat_title(), QStringLiteral("assets/icons/ic_data_usage.svg"), actions.onStat,
        withTrend ? CornerRadii() : bottomLeft, QStringLiteral("statButton"));
    add(S::common_edit(), QStringLiteral("assets/icons/ic_edit.svg"), actions.onEdit, CornerRadii{0, 0, 0, 8},
        QStringLiteral("editButton"));
    return box;
}

} // namespace zv
