/*
 * Lists the catalogue entries of one list type under a search field and hands the tapped one to a
 * callback. Both loaders pass their entries to convertList, which makes them the search's full
 * list, and onGetData then draws what the search shows rather than the list it was given. Typing
 * comes in from the input widget through search(), and a changed result redraws the rows through
 * onShownChanged. The sheet does not close itself on a pick.
 */
#include "ui/asset/asseticon/choose_bank_sheet.h"

#include "core/deployment_config.h"
#include "core/shared_functions.h"
#include "db/bank_dao.h"
#include "i18n/s.h"
#include "net/api/asset_api.h"
#include "ui/asset/asset_icon_widget.h"
#include "ui/asset/asseticon/search_bank_input_widget.h"
#include "ui/goto/goto_handler.h"
#include "ui/kit/kit_styles.h"
#include "ui/kit/option/tap_surface.h"
#include "ui/kit/plain_label.h"
#include "ui/kit/sheet/sheet_title_widget.h"
#include "ui/theme/theme_helper.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zv {

namespace {

// One stamp serves the sheets of every list type, because loadFromAPI stores the whole catalogue
// whichever sheet asked for it.
const QString kBankRefreshKey = QStringLiteral("time_last_refresh_banks6");

// Picks the first filled one of name2 and name3: an empty name2 with name3 "ABC" gives "ABC". With
// neither filled, buildItem adds no second line.
std::optional<QString> bankSubtitle(const Bank& bank)
{
    if (bank.name2 && !bank.name2->isEmpty())
        return bank.name2;
    if (bank.name3 && !bank.name3->isEmpty())
        return bank.name3;
    return std::nullopt;
}

AbsListSheetWidget::Params bankSheetParams()
{
    AbsListSheetWidget::Params params;
    params.title = S::title_choose_asset_icon();
    // As tall as the banks and the feedback row under them, up to the
    // sheet's limit: a short list shows its footer whole on a phone.
    params.shrinkWrap = true;
    return params;
}

} // namespace

// The text getter given to m_search tests m_input because the field does not exist until
// buildTitle runs; before that the search sees an empty text.
ChooseBankSheetWidget::ChooseBankSheetWidget(Key key, OnSelected onSelected, const QString&,
                                             const QString& listType)
    : AbsListSheetState<Bank>(key, bankSheetParams(), std::nullopt), m_onSelected(std::move(onSelected)),
      m_listType(listType), m_search([this] { return m_input ? m_input->lineEdit()->text() : QString(); })
{
    setObjectName(QStringLiteral("ChooseBankSheet"));
    // Calls the base directly, since these rows are already the search's own and the override
    // would only fetch them again.
    m_search.onShownChanged = [this] { AbsListSheetState<Bank>::onGetData(m_search.shown()); };
}

ChooseBankSheetWidget::~ChooseBankSheetWidget() = default;

void ChooseBankSheetWidget::initState()
{
    AbsListSheetState<Bank>::initState();
    // A search can leave few rows or none, and a sheet sized by its rows would shrink with them;
    // this keeps a least height.
    setMinimumHeight(360);
}

QWidget* ChooseBankSheetWidget::buildTitle(const QString& title, const std::optional<QString>& subTitle)
{
    auto* box = new QWidget(this);
    box->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SheetTitleWidget(title, subTitle, buildActions(), box));
    m_input = new SearchBankInputWidget([this](const QString& text) { search(text); }, box);
    auto* inset = new QWidget(box);
    auto* insetLayout = new QHBoxLayout(inset);
    insetLayout->setContentsMargins(16, 4, 16, 8);
    insetLayout->addWidget(m_input);
    column->addWidget(inset);
    return box;
}

// Besides returning the rows this replaces the search's full list, so it has to run before
// onGetData reads m_search.shown(). A sheet for "coin" given five server entries, two of them of
// type "coin", keeps those two in their order.
QList<Bank> ChooseBankSheetWidget::convertList(const QList<Bank>& banks, bool fromServer)
{
    QList<Bank> kept;
    for (const Bank& bank : banks) {
        if (!fromServer || bank.type == m_listType)
            kept << bank;
    }
    m_search.setFullList(kept);
    return kept;
}

QCoro::Task<std::optional<ChooseBankSheetWidget::Items>> ChooseBankSheetWidget::loadFromDB()
{
    const DbResult<QList<Bank>> local = BankDao().listAll({QStringLiteral("type2")},
                                                            // The banks' list type is the empty text, never NULL.
                                                            {m_listType.isNull() ? QStringLiteral("") : m_listType});
    if (!local.ok()) {
        qWarning() << "bank list:" << local.error();
        co_return std::nullopt;
    }
    co_return convertList(local.value(), false);
}

QCoro::Task<bool> ChooseBankSheetWidget::needRefresh(std::optional<Items> local)
{
    // An empty result asks the server even under a fresh stamp, as the shared stamp does not tell
    // whether this list type has rows.
    if (!local || local->isEmpty())
        co_return true;
    co_return isExpired(kBankRefreshKey, kRefreshIntervalMs);
}

QCoro::Task<std::optional<ChooseBankSheetWidget::Items>> ChooseBankSheetWidget::loadFromAPI()
{
    // The sheet may be destroyed while the request runs, so convertList is reached through self
    // after the wait.
    QPointer<ChooseBankSheetWidget> self(this);
    QCoro::Task<APIResult> call = AssetAPI().bankList();
    const APIResult result = co_await std::move(call);
    if (!result.isSuccess())
        co_return std::nullopt;
    const QList<Bank> catalogue = result.dataAs<QList<Bank>>();
    recordExpire(kBankRefreshKey);
    // Stores the entries of all list types, and does so before self is tested: an answer that
    // comes after the sheet is gone still goes to the table for the next one. A failed store is
    // only logged, and the rows then come from the answer itself.
    const DbResult<void> saved = BankDao().saveAll(catalogue, true);
    if (!saved.ok())
        qWarning() << "bank list not stored:" << saved.error();
    if (!self)
        co_return std::nullopt;
    co_return self->convertList(catalogue, true);
}

void ChooseBankSheetWidget::onGetData(const std::optional<Items>& list)
{
    // The given list only tells whether the load worked; with nullopt the rows on screen stay as
    // they are.
    if (list)
        AbsListSheetState<Bank>::onGetData(m_search.shown());
}

void ChooseBankSheetWidget::search(const QString& text)
{
    m_search.search(text);
}

void ChooseBankSheetWidget::tapBank(const Bank& bank)
{
    // The nameless feedback entry ends here and does not reach m_onSelected.
    if (bank.name.isEmpty()) {
        openFeedback();
        return;
    }
    if (m_onSelected)
        m_onSelected(bank);
}

void ChooseBankSheetWidget::openFeedback()
{
    // The feedback post opens in the application's feedback page, which
    // hands the post the client's description; a browser would not.
    GotoHandler::openGoto(this, GotoHandler::buildGotoUrl(DeploymentConfig::value(QStringLiteral("bank_feedback_url")),
                                                          S::title_bank_feedback()));
}

QWidget* ChooseBankSheetWidget::buildSearchFeedback()
{
    const ThemeData& theme = ThemeHelper::currentTheme();
    auto* row = new TapSurface;
    row->setObjectName(QStringLiteral("bankFeedbackRow"));
    row->setFill(Qt::transparent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 16, 16, 16);
    auto* text = new PlainLabel(S::search_bank_empty_hint(), row);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    applyTextStyle(text, buildHintTextStyle(theme.hintColor));
    QFont font = text->font();
    // The font is read back after applyTextStyle so that the underline joins the styled font.
    font.setUnderline(true);
    text->setFont(font);
    layout->addWidget(text);
    row->setOnTap([this] { openFeedback(); });
    return row;
}

QWidget* ChooseBankSheetWidget::buildItem(const Bank& bank, int)
{
    if (bank.name.isEmpty())
        return buildSearchFeedback();
    auto* row = new TapSurface;
    row->setObjectName(QStringLiteral("bankRow"));
    row->setFill(Qt::transparent);
    row->setBottomLine(0.5);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 10, 16, 10);
    layout->setSpacing(12);
    auto* logo = new AssetIconWidget(bank.icon.value_or(QString()), QString(), row);
    // Without its logo a bank shows its initial in its own colour.
    logo->setBank(bank.name, AssetIconWidget::colorOf(bank.c));
    layout->addWidget(logo);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new PlainLabel(bank.name, row);
    name->setObjectName(QStringLiteral("bankName"));
    // A bank's full name runs long on a phone: it wraps rather than being cut.
    name->setWordWrap(true);
    texts->addWidget(name);
    if (const std::optional<QString> sub = bankSubtitle(bank)) {
        auto* small = new PlainLabel(*sub, row);
        applyTextStyle(small, ThemeHelper::currentTheme().bodySmall);
        texts->addWidget(small);
    }
    layout->addLayout(texts, 1);
    // The tap comes after this call has returned, when the bank behind the reference may be gone,
    // so the handler holds its own copy.
    const Bank picked = bank;
    row->setOnTap([this, picked] { tapBank(picked); });
    return row;
}

} // namespace zv
