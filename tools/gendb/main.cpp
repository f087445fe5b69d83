// kestrune-gendb: writes a demo or benchmark charging database (SQLite).
#include "tools/gendb/Generator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

using namespace kestrune;

namespace {

bool readCount(const QCommandLineParser& parser, const QString& name, qint64 minimum, qint64* value)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    const qint64 parsed = parser.value(name).toLongLong(&ok);
    if (!ok || parsed < minimum) {
        std::fprintf(stderr, "kestrune-gendb: --%s needs a whole number of at least %lld\n", qPrintable(name),
                     static_cast<long long>(minimum));
        return false;
    }
    *value = parsed;
    return true;
}

// Like readCount, it keeps the default when the option is absent. The format is strict:
// "2025-02-30" and "25-1-1" both fail and make main exit with code 2.
bool readDay(const QCommandLineParser& parser, const QString& name, QDate* value)
{
    if (!parser.isSet(name))
        return true;
    const QDate parsed = QDate::fromString(parser.value(name), QStringLiteral("yyyy-MM-dd"));
    if (!parsed.isValid()) {
        std::fprintf(stderr, "kestrune-gendb: --%s needs a day written yyyy-MM-dd\n", qPrintable(name));
        return false;
    }
    *value = parsed;
    return true;
}

} // namespace

// Exit codes: 2 for any usage problem found before writing, 1 when generation fails, and 0 on
// success.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrune-gendb"));

    GeneratorOptions options;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a Kestrune demo or benchmark database (SQLite)."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("out"), QStringLiteral("The database file to write (required; replaced if it exists)."), QStringLiteral("path")},
        {QStringLiteral("bills"), QStringLiteral("Number of bills, each with 1 to 6 lines (default %1).").arg(options.bills),
         QStringLiteral("n")},
        {QStringLiteral("lines"), QStringLiteral("Write bills until exactly this many invoice lines exist (overrides --bills)."),
         QStringLiteral("n")},
        {QStringLiteral("items"), QStringLiteral("Number of charge items (default %1).").arg(options.chargeItems), QStringLiteral("n")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the generated content (default %1).").arg(options.seed), QStringLiteral("s")},
        {QStringLiteral("from"), QStringLiteral("First issue day, yyyy-MM-dd (default %1).").arg(options.firstDay.toString(Qt::ISODate)),
         QStringLiteral("day")},
        {QStringLiteral("to"), QStringLiteral("Last issue day, yyyy-MM-dd (default %1).").arg(options.lastDay.toString(Qt::ISODate)),
         QStringLiteral("day")},
    });
    // process() handles --help and unknown options itself and ends the program there.
    parser.process(app);

    // An absent --out also yields an empty text, so both a missing and an empty path stop here.
    const QString out = parser.value(QStringLiteral("out"));
    if (out.isEmpty()) {
        std::fprintf(stderr, "kestrune-gendb: --out PATH is required\n");
        return 2;
    }
    // These are read as qint64 so out-of-range values can be refused before narrowing. Otherwise
    // seed 4294967296 would silently become 0 as quint32.
    qint64 items = options.chargeItems;
    qint64 seed = options.seed;
    if (!readCount(parser, QStringLiteral("bills"), 0, &options.bills) || !readCount(parser, QStringLiteral("lines"), 1, &options.lines)
        || !readCount(parser, QStringLiteral("items"), 1, &items) || !readCount(parser, QStringLiteral("seed"), 0, &seed)
        || !readDay(parser, QStringLiteral("from"), &options.firstDay) || !readDay(parser, QStringLiteral("to"), &options.lastDay))
        return 2;
    if (seed > 0xFFFFFFFFLL || items > 999) {
        std::fprintf(stderr, "kestrune-gendb: --seed must fit in 32 bits and --items be at most 999\n");
        return 2;
    }
    options.chargeItems = int(items);
    options.seed = quint32(seed);
    // The remaining rules live in ValidateGeneratorOptions, so the tool and other callers refuse
    // the same options.
    if (const QString problem = ValidateGeneratorOptions(options); !problem.isEmpty()) {
        std::fprintf(stderr, "kestrune-gendb: %s\n", qPrintable(problem));
        return 2;
    }

    // The timer starts after parsing, so the printed seconds cover only writing the database.
    QElapsedTimer timer;
    timer.start();
    QString error;
    GeneratorResult result;
    if (!GenerateDatabase(out, options, &error, &result)) {
        std::fprintf(stderr, "kestrune-gendb: cannot write %s: %s\n", qPrintable(out), qPrintable(error));
        return 1;
    }
    // The file size is read here because GenerateDatabase makes the file appear only once it is
    // complete.
    std::printf("%s: %lld bills, %lld lines, %lld bytes, %.2f s\n", qPrintable(QFileInfo(out).absoluteFilePath()),
                static_cast<long long>(result.bills), static_cast<long long>(result.lines),
                static_cast<long long>(QFileInfo(out).size()), timer.elapsed() / 1000.0);
    return 0;
}
