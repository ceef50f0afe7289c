/*
 * Builds a card with two tappable halves, debts and loans, from the statistics given to the
 * constructor. The amounts are read once and the statistics are not kept, so new figures need a
 * new widget. A tap goes through open, which checks the sign-in and then uses the hook if it is
 * filled or the named page if not.
 */
#include "ui/asset/list/debt_loan_entry_widget.h"

#include "core/core_hooks.h"
#include "core/format_money.h"
#include "i18n/s.h"
#include "model/asset.h"
#include "model/asset_stat.h"
#include "net/account_manager.h"
#include "ui/kit/display/svg_picture.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/namedpages/named_pages.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace zv {

namespace {

/// The icon in a faint circle: 6 around a 16 by 16 picture.
class CircleIcon final : public QWidget
{
public:
    CircleIcon(const QString& path, QWidget* parent) : QWidget(parent), m_path(path) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ThemeData& theme = ThemeHelper::currentTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The theme is read at each paint, so a repaint is enough to pick up changed colours.
        QColor ring = theme.hintColor;
        ring.setAlphaF(0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(ring);
        p.drawEllipse(rect());
        QColor tint = theme.bodyLarge.color;
        tint.setAlphaF(0.8);
        // The screen's pixel ratio is passed along so that the picture can be rendered at the real
        // density instead of being scaled up.
        p.drawPixmap(QRect(6, 6, 16, 16),
                     SvgPicture::render(m_path, QSize(16, 16), devicePixelRatioF(), tint));
    }

private:
    QString m_path;
};

// The divider between the halves, with a fixed height of 24 so that it does not stretch with the
// card.
class VerticalLine final : public QWidget
{
public:
    explicit VerticalLine(QWidget* parent) : QWidget(parent) { setFixedSize(1, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), ThemeHelper::currentTheme().dividerColor);
    }
};

} // namespace

DebtLoanEntryWidget::DebtLoanEntryWidget(const AssetStat& stat, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DebtLoanEntryWidget"));
    const bool signedIn = CoreHooks::userId && !CoreHooks::userId().isEmpty();
    if (!signedIn) {
        // Signed out, the widget has no children and no height. The label and half pointers stay
        // null, so isShown() is false and users of the getters have to check for that.
        setFixedHeight(0);
        return;
    }
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 12, 0, 0);
    auto* card = new TapSurface(this);
    card->setCorners(buildOptionBg());
    outer->addWidget(card);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The sign is dropped for display: a debtLeft() of -250 reads as 250, and the caption tells
    // which way the money goes.
    m_debtHalf = buildHalf(QStringLiteral("assets/icons/ic_asset_debt.svg"), S::title_total_debt(),
                           std::abs(stat.debtLeft()), true, &m_debt);
    m_loanHalf = buildHalf(QStringLiteral("assets/icons/ic_asset_loan.svg"), S::title_total_loan(),
                           std::abs(stat.loanLeft()), false, &m_loan);
    m_debtHalf->setParent(card);
    m_loanHalf->setParent(card);
    m_debtHalf->setOnTap([this] { open(Asset::kSTypeDebt); });
    m_loanHalf->setOnTap([this] { open(Asset::kSTypeLoan); });
    row->addWidget(m_debtHalf, 1);
    row->addWidget(new VerticalLine(card), 0, Qt::AlignVCenter);
    row->addWidget(m_loanHalf, 1);
}

// Creates one half without a parent and hands its amount label back through value, which must not
// be null. The start flag picks the corner shape for the left or right end, so that the half fits
// the card's outline.
TapSurface* DebtLoanEntryWidget::buildHalf(const QString& icon, const QString& caption, double amount, bool start,
                                           QLabel** value)
{
    auto* half = new TapSurface;
    half->setFill(QColor(Qt::transparent));
    half->setCorners(start ? buildOptionBgLeft() : buildOptionBgRight());
    auto* row = new QHBoxLayout(half);
    row->setContentsMargins(16, 12, 8, 12);
    row->setSpacing(12);
    row->addWidget(new CircleIcon(icon, half), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* captionLabel = new PlainLabel(caption, half);
    applyTextStyle(captionLabel, buildHintTextStyle());
    texts->addWidget(captionLabel);
    *value = new PlainLabel(formatMoney(amount), half);
    applyTextStyle(*value, buildMoneyBoldText());
    texts->addWidget(*value);
    row->addLayout(texts, 1);
    return half;
}

void DebtLoanEntryWidget::open(int subType)
{
    // Asked at the tap as well, since the user may have signed out after the card was built.
    if (!AccountManager::instance().checkLogin())
        return;
    // The fallback passes the same sub-type, with status 0, by page name.
    if (openDebtLoanHome)
        openDebtLoanHome(this, subType);
    else
        NamedPages::open(this, PageNames::kDebtLoanHome,
                         {{QStringLiteral("stype"), subType}, {QStringLiteral("status"), 0}});
}

} // namespace zv
