#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

// The arguments of a benchmark program after its name (a database path, a folder, a number
// of rows), none of which is an option: the programs take none. One that starts with '-'
// ends the program before it writes anything, with `usage` (what follows the program's
// name in its usage line) on stderr and exit code 2.
QStringList BenchArguments(int argc, char* argv[], const char* usage);

} // namespace kestrune
