#pragma once

#include "db/Decimal.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace kestrune {

// The parking split ratios as the split-ratio grid holds them: per parking item, the
// developer's and the property company's percentages as typed. The checks read them
// exactly, with all their decimals; the share a report takes is the percentage to four
// decimals (PercentToFraction).

// A percentage to four decimals, so that percentage / 100 is an exact Rate.
using Percent = FixedDecimal<4>;

struct SplitRatioRow {
    QString Name;      // the item's name
    QString Developer; // developer's percentage as typed ("70" when added)
    QString Property;  // property company's percentage as typed ("30" when added)
    QString Code;      // the item's code
    friend bool operator==(const SplitRatioRow&, const SplitRatioRow&) = default;
};

// The exact value of a percentage text: the number it starts with (blanks ignored, sign
// and decimal point allowed), 0 when it does not start with a number. "30abc" -> 30.
ExactDecimal RatioCellValue(QStringView text);

// The exact percentage when the whole text (blanks ignored) is one number from 0 to 100
// ("70", " 7 0", "29.5", "100.000"); nothing for "", "30abc", "-10", "110", "100.00001".
std::optional<ExactDecimal> StrictPercent(QStringView text);

// The percentage as a Rate, the fraction the reports split a net amount by: 30 -> 0.3.
// A percentage of more than four decimals is first rounded to four, halves away from zero
// (33.33335 -> 0.333334); one beyond the range of a Rate gives 0.
Rate PercentToFraction(const ExactDecimal& percent);

// The row of the item with this code: the last row carrying it; nothing when none does.
std::optional<SplitRatioRow> FindSplitRatio(const QList<SplitRatioRow>& rows, const QString& code);

// The property company's share of an item's net amount, RatioCellValue(Property) / 100 of
// its row; 0 when no row carries the code.
Rate PropertyFraction(const QList<SplitRatioRow>& rows, const QString& code);

// The Enter check of the editor: the two values (RatioCellValue) sum to exactly 100, every
// decimal counted.
bool RatioPairSumsTo100(QStringView developer, QStringView property);

// The message for a pair that does not sum to 100.
QString SplitRatioSumMessage();

// The message for a typed percentage that StrictPercent refuses.
QString SplitRatioEntryMessage();

// The check before a run: each row's two percentages must be numbers (blanks ignored)
// from 0 to 100 that sum to 100. Returns the index of the first row that fails, or
// nothing when every row passes; the caller then shows SplitRatioSumMessage and does not
// run.
std::optional<int> FirstInvalidSplitRow(const QList<SplitRatioRow>& rows);

} // namespace kestrune
