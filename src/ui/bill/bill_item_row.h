#pragma once

#include "model/asset.h"
#include "model/bill.h"
#include "ui/kit/corner_radii.h"

#include <QString>
#include <functional>
#include <optional>

namespace zv {

/// The choices a caller makes for one bill row.
struct BillItemOptions
{
    /// Set by lists of one account's bills; switches on the book badge.
    std::optional<Asset> asset{};
    /// Corner rounding of the row's background; none: bottom corners of the
    /// last bill of a group, else square.
    std::optional<CornerRadii> border{};
    bool canClick = true;
    bool fullDate = false;
    bool isChecked = false;
    /// When given, the row starts with a check box instead of the type dot.
    std::function<void(const Bill&)> onCheckClicked{};
    /// Asked before the check box changes; no callback or no answer is yes.
    std::function<std::optional<bool>(const Bill&)> onPreCheckClicked{};
    bool showDate = false;
    bool withDivider = true;
    bool withPrefixDot = true;
};

/// What stands in front of a row's title.
enum class BillRowLeading
{
    CheckBox,
    TypeDot,
    Space,
};

enum class BillTitleStyle
{
    Plain,
    StruckThrough, // reimbursed
    Muted,         // refunds, in the small body colour
};

/// The four arrangements of a row, by whether it has second-line items and a caption.
enum class BillRowLayout
{
    OneLine,       // leading, title, space, money
    CaptionColumn, // title (and badge); money over caption at the end
    SecondLine,    // title, second line, badge; money at the end
    Full,          // title and money; second line and caption; badge
};

/// Everything a bill row shows, worked out once from the bill and the
/// caller's choices; the row widget and the list delegate both draw from it.
struct BillItemRow
{
    Bill bill; // the bill drawn and acted on (a one-member pack row's member)
    BillRowLeading leading = BillRowLeading::TypeDot;
    bool checked = false;
    QString title;
    BillTitleStyle titleStyle = BillTitleStyle::Plain;
    QString money;
    int moneyType = 0; // bill type whose amount colour the money takes
    QString caption;   // account names and details; empty for none

    // Second-line items.
    QString date;                     // with its trailing space; empty when not shown
    QString flagLabel;                // empty when the bill is not excluded
    std::optional<QString> imageUrl;  // small image of the first picture, when fetchable
    bool hasImage = false;            // the bill has pictures (placeholder without a url)
    bool memberIcon = false;          // recorded by another member
    bool notSynced = false;           // "[Not Synchronized]" mark
    std::optional<QString> remark;    // the remark part's own text

    QString bookBadge; // empty: no badge
    BillRowLayout layout = BillRowLayout::OneLine;
    /// In the full layout: the caption takes the remaining width, else it
    /// keeps its natural width after an 8 px gap.
    bool captionTakesRest = true;

    std::optional<CornerRadii> border;
    bool withDivider = true;
    bool canClick = true;

    bool hasRemarkPart() const { return notSynced || (remark && !remark->isEmpty()); }
    bool hasSecondLine() const
    {
        return !date.isEmpty() || !flagLabel.isEmpty() || hasImage || memberIcon || hasRemarkPart();
    }
    /// Whether a tap opens the reimbursement pack page rather than the bill preview.
    bool opensPack() const { return bill.type == Bill::kPack; }
};

} // namespace zv
