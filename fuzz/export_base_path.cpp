// The chosen export path less its extension. Properties: the base is the start of the
// chosen path; the folders are kept whole; what is dropped is the file name's last "." and
// what follows it, so it holds no other "." and no separator; a file name without "." is
// kept whole; the written file is the base plus ".xlsx" when what was dropped is a
// spreadsheet extension (.xlsx, .xls in any case) or a lone ".", else the chosen path plus
// ".xlsx".
#include "FuzzInput.h"

#include "reports/common/WorkbookLayout.h"

#include <algorithm>

using namespace kestrune;
using kestrune::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString chosen = kestrune::fuzz::Text(data, size);
    const QString base = ExportBasePath(chosen);
    Check(chosen.startsWith(base), "the base starts the chosen path", chosen, base);
    const qsizetype nameStart = std::max(chosen.lastIndexOf(u'/'), chosen.lastIndexOf(u'\\')) + 1;
    const QString name = chosen.mid(nameStart);
    Check(base.size() >= nameStart, "the folders are kept whole", chosen, base);
    const QString dropped = chosen.mid(base.size());
    if (!name.contains(u'.')) {
        Check(dropped.isEmpty(), "a name without a point is kept whole", chosen, base);
    } else {
        Check(dropped.startsWith(u'.') && dropped.count(u'.') == 1 && !dropped.contains(u'/') && !dropped.contains(u'\\'),
              "only the last point of the name and what follows go", chosen, base);
    }
    const bool spreadsheet = dropped == u"." || dropped.compare(u".xlsx", Qt::CaseInsensitive) == 0
                             || dropped.compare(u".xls", Qt::CaseInsensitive) == 0;
    const QString expected = (spreadsheet ? base : chosen) + QStringLiteral(".xlsx");
    Check(ExportTargetPath(chosen) == expected, "only a spreadsheet extension gives way to .xlsx", chosen,
          ExportTargetPath(chosen), expected);
    return 0;
}
