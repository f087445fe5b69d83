#pragma once

#include "db/Connection.h"

#include <QList>

#include <type_traits>
#include <utility>

namespace kestrune {

// The one way the program reads the answer of a query: each row, in the order the
// database gives them, is handed to a visitor, which reads its columns by position
// (`row.value(column)`). The visitor returns nothing, or a Status: a failed Status stops
// the read and is its outcome. A failed run or fetch is the outcome too; rows visited
// before a failure stay visited, so a reader that must not show part of an answer keeps
// what it builds until the read has succeeded.
//
//     Status read = ReadEachRow(connection, query, kListQueryTimeout, [&](const ResultSet& row) {
//         codes.append(row.value(0).toString());
//     });

// Visits the rows of a result already run (for instance by ResultSet::runAgain).
template <class Visit>
Status ReadEachRow(ResultSet& rows, Visit&& visit)
{
    while (rows.next()) {
        if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const ResultSet&>, Status>) {
            if (Status visited = visit(std::as_const(rows)); !visited)
                return visited;
        } else {
            visit(std::as_const(rows));
        }
    }
    if (!rows.ok())
        return rows.error();
    return {};
}

// Runs `query` under `timeout` and visits its rows.
template <class Visit>
Status ReadEachRow(Connection& connection, const Query& query, QueryTimeout timeout, Visit&& visit)
{
    ResultSet rows(connection, query, timeout);
    return ReadEachRow(rows, std::forward<Visit>(visit));
}

// Runs `query` under `timeout` and makes one value of each row with `make`: the list, or
// the first failure instead of a part of it.
template <class T, class Make>
Result<QList<T>> ReadRows(Connection& connection, const Query& query, QueryTimeout timeout, Make&& make)
{
    QList<T> list;
    const Status read = ReadEachRow(connection, query, timeout, [&](const ResultSet& row) { list.append(make(row)); });
    if (!read)
        return read.error();
    return list;
}

} // namespace kestrune
