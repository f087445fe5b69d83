// The 摘要 period-run walk. Properties: the elements cover the pieces of the list in order,
// each piece in exactly one element; an element is its first piece alone, or its first and
// last pieces joined by "-"; a run holds only periods, each the same month as the one
// before it or the next one; a run ends where the next piece could not join it.
#include "FuzzInput.h"

#include "reports/summary/PreInvoiceDetail.h"

using namespace kestrune;
using kestrune::fuzz::Check;

namespace {

// Inputs that start with byte 0 are lists of generated pieces, one per further byte: mostly
// months near one another (so that runs are common), sometimes a text that is no period.
QString GeneratedList(const std::uint8_t* data, std::size_t size)
{
    static const char* const others[] = {"", "X", " 202312 ", "202313", "2023-12", "202311.5", "202312.4", "1e5", "000112"};
    QStringList pieces;
    int month = 2023 * 12 + 10;
    for (std::size_t k = 0; k < size; ++k) {
        const std::uint8_t b = data[k];
        if (b < 200) {
            month += b % 4 == 3 ? int(b / 4) - 25 : b % 4 == 2 ? 0 : 1;
            const int year = month / 12, m = month % 12 + 1;
            pieces << QString::number(year * 100 + m);
        } else {
            pieces << QString::fromLatin1(others[(b - 200) % std::size(others)]);
        }
    }
    return pieces.join(u',');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = size > 0 && data[0] == 0 ? GeneratedList(data + 1, size - 1) : kestrune::fuzz::Text(data, size);
    const QString shown = FormatPeriods(text);
    if (!text.contains(u',')) {
        Check(shown == u'[' + text + u']', "a text without a comma is shown whole", text, shown);
        return 0;
    }
    QStringList pieces = text.split(u',');
    if (pieces.last().isEmpty())
        pieces.removeLast();

    QStringList elements;
    int covered = 0; // the pieces before this one are in an element already
    for (int position = 0; position < pieces.size(); ++position) {
        const int first = position;
        Check(first == covered, "every piece is in exactly one element", text, shown);
        const QString element = CompressPeriodRun(position, pieces);
        Check(position >= first && position < pieces.size(), "the element ends inside the list", text, element);
        covered = position + 1;
        elements << u'[' + element + u']';

        const std::optional<int> start = PeriodIndex(pieces[first]);
        if (!start) {
            Check(position == first && element == pieces[first], "a piece that is no period stands alone", text, element);
            continue;
        }
        // Every piece of the run continues it; the last new month's piece ends the element.
        int last = *start;
        int lastNew = first;
        for (int k = first + 1; k <= position; ++k) {
            const std::optional<int> period = PeriodIndex(pieces[k]);
            Check(period && (*period == last || *period == last + 1), "a run holds consecutive months", text, element);
            if (*period == last + 1)
                lastNew = k;
            last = *period;
        }
        const QString expected = lastNew == first ? pieces[first] : pieces[first] + u'-' + pieces[lastNew];
        Check(element == expected, "an element is its first and last pieces", text, element, expected);
        if (position + 1 < pieces.size()) {
            const std::optional<int> next = PeriodIndex(pieces[position + 1]);
            Check(!next || (*next != last && *next != last + 1), "a run ends only where it must", text, element);
        }
    }
    Check(covered == pieces.size(), "every piece is in an element", text, shown);
    Check(shown == elements.join(u','), "the elements are shown in order, joined by commas", text, shown,
          elements.join(u','));
    return 0;
}
