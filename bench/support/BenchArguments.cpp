/*
 * Turns a benchmark's arguments after its name into text in the local encoding, and stops the
 * program with exit code 2 when any of them starts with '-'.
 */
#include "bench/support/BenchArguments.h"

#include <QFileInfo>

#include <cstdio>
#include <cstdlib>

namespace kestrune {

QStringList BenchArguments(int argc, char* argv[], const char* usage)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    for (const QString& argument : arguments) {
        if (argument.startsWith(u'-')) {
            // Only the file name of argv[0] goes into the message, without its folder.
            const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
            std::fprintf(stderr, "%s: no such option: %s\nusage: %s %s\n", qPrintable(program), qPrintable(argument),
                         qPrintable(program), usage);
            std::exit(2);
        }
    }
    return arguments;
}

} // namespace kestrune
