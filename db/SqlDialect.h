#pragma once

#include <QString>

namespace kestrune {

// The few SQL constructs that differ between SQL Server and SQLite. Queries are composed
// from fixed pieces and ask the dialect for these, never by rewriting finished SQL text.
class SqlDialect {
public:
    enum class Kind { SqlServer, Sqlite };

    constexpr explicit SqlDialect(Kind kind = Kind::SqlServer) : mKind(kind) {}
    static constexpr SqlDialect sqlServer() { return SqlDialect(Kind::SqlServer); }
    static constexpr SqlDialect sqlite() { return SqlDialect(Kind::Sqlite); }

    constexpr Kind kind() const { return mKind; }
    constexpr bool isSqlServer() const { return mKind == Kind::SqlServer; }

    // Length of a text without trailing blanks.
    QString length(const QString& expression) const;

    friend constexpr bool operator==(SqlDialect, SqlDialect) = default;

private:
    Kind mKind;
};

} // namespace kestrune
