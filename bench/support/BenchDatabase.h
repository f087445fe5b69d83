#pragma once

#include "db/Connection.h"
#include "tools/gendb/Generator.h"

#include <QString>

namespace kestrune {

// How a benchmark finds its database.
struct BenchDatabase {
    QString path;              // written there first when there is no file
    GeneratorOptions options;  // what is written
    // Gather the statistics once (ANALYZE), as a SQL Server database keeps its own;
    // without them SQLite may misjudge how selective a department or office is.
    bool statistics = true;
};

// Opens `connection` on the benchmark's database, writing it and gathering its statistics
// first where needed; says what it does on stdout. On a failure it says why on stderr and
// returns false.
bool OpenBenchDatabase(Connection& connection, const BenchDatabase& database);

// The database path of a benchmark: the first argument when one is given, else `fallback`.
QString BenchDatabasePath(int argc, char* argv[], const QString& fallback);

} // namespace kestrune
