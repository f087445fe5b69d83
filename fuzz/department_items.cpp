// The department and office item texts "code name【office】". Properties: an item written
// from a code (no blank, no "【"), a name (no "【") and an office code (no "】") gives those
// three back, and the title reads "【name】" before the report's name; any text splits
// into its code and the rest at the first blank, and its label, name and extra hold none
// of the marks they are cut at.
#include "FuzzInput.h"

#include "reports/common/Departments.h"

using namespace kestrune;
using kestrune::fuzz::Check;

namespace {

const QString kOpen = QStringLiteral("【");
const QString kClose = QStringLiteral("】");

void CheckAnyText(const QString& text)
{
    const QString code = ItemCode(text);
    const qsizetype blank = text.indexOf(u' ');
    if (blank < 0)
        Check(code == text && ItemName(text).isEmpty(), "without a blank the code is the whole text", text, code);
    else
        Check(code + u' ' + text.mid(blank + 1) == text && !code.contains(u' '), "the code ends at the first blank",
              text, code);
    const QString label = ItemLabel(text);
    Check(text.startsWith(label) && !label.contains(kOpen), "the label ends at the first 【", text, label);
    Check(!ItemName(text).contains(kOpen), "the name ends at a 【", text, ItemName(text));
    const QString extra = ItemExtra(text);
    Check(!extra.contains(kClose), "the extra ends at a 】", text, extra);
    if (!text.contains(kOpen))
        Check(extra.isEmpty() && label == text, "without 【 no extra and the whole label", text, extra);
    else
        Check(text.mid(text.indexOf(kOpen) + kOpen.size()).startsWith(extra), "the extra follows the first 【", text,
              extra);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QStringList fields = kestrune::fuzz::Fields(data, size, 3);
    CheckAnyText(kestrune::fuzz::Text(data, size));

    // An item as the department list writes it, from parts that keep it readable.
    QString code = fields[0];
    code.remove(u' ').remove(kOpen);
    QString name = fields[1];
    name.remove(kOpen);
    QString office = fields[2];
    office.remove(kClose);
    const QString item = code + u' ' + name + kOpen + office + kClose;
    CheckAnyText(item);
    Check(ItemCode(item) == code, "the code reads back", item, ItemCode(item), code);
    Check(ItemName(item) == name, "the name reads back", item, ItemName(item), name);
    Check(ItemExtra(item) == office, "the office code reads back", item, ItemExtra(item), office);
    Check(ItemLabel(item) == code + u' ' + name, "the label is code and name", item, ItemLabel(item));
    const QString title = BuildReportTitle(item, QStringLiteral("报表"));
    Check(title == kOpen + name + kClose + QStringLiteral("报表"), "the title names the office", item, title);
    return 0;
}
