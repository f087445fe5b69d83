#include "reports/detail/SplitRatios.h"

#include "reports/common/LeadingNumber.h"

namespace kestrune {

namespace {

const ExactDecimal kHundred = ExactDecimal::fromWhole(100);

} // namespace

std::optional<ExactDecimal> StrictPercent(QStringView text)
{
    QString compact;
    for (QChar c : text)
        if (!c.isSpace())
            compact.append(c);
    if (compact.isEmpty() || LeadingNumberText(compact) != compact)
        return std::nullopt;
    const std::optional<ExactDecimal> value = ExactDecimal::parse(compact);
    if (!value || value->isNegative() || *value > kHundred)
        return std::nullopt;
    return value;
}

ExactDecimal RatioCellValue(QStringView text)
{
    return ExactDecimal::parse(LeadingNumberText(text)).value_or(ExactDecimal());
}

Rate PercentToFraction(const ExactDecimal& percent)
{
    // A Rate's six places are a percentage's four. The reports take the property company's
    // share by this fraction and leave the rest of the net amount to the developer: a
    // percentage of more decimals moves the split by at most half a millionth of the net
    // amount, and the two shares still make the net amount.
    static_assert(Rate::places == Percent::places + 2);
    return Rate::fromUnits(percent.rounded<Percent::places>().value_or(Percent()).units());
}

std::optional<SplitRatioRow> FindSplitRatio(const QList<SplitRatioRow>& rows, const QString& code)
{
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        if (it->Code == code)
            return *it;
    return std::nullopt;
}

Rate PropertyFraction(const QList<SplitRatioRow>& rows, const QString& code)
{
    const std::optional<SplitRatioRow> row = FindSplitRatio(rows, code);
    return row ? PercentToFraction(RatioCellValue(row->Property)) : Rate();
}

bool RatioPairSumsTo100(QStringView developer, QStringView property)
{
    return RatioCellValue(developer) + RatioCellValue(property) == kHundred;
}

QString SplitRatioSumMessage()
{
    return QStringLiteral("分成比例总和必须等于100,请重新设置分成比例!");
}

QString SplitRatioEntryMessage()
{
    return QStringLiteral("分成比例必须是0到100之间的数字,请重新输入!");
}

std::optional<int> FirstInvalidSplitRow(const QList<SplitRatioRow>& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        const std::optional<ExactDecimal> developer = StrictPercent(rows[i].Developer);
        const std::optional<ExactDecimal> property = StrictPercent(rows[i].Property);
        if (!developer || !property || *developer + *property != kHundred)
            return i;
    }
    return std::nullopt;
}

} // namespace kestrune
