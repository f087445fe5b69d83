#pragma once

#include <QString>

#include <cassert>
#include <utility>
#include <variant>

namespace kestrune {

// What a failed database operation reports: the driver's error number (-1 when it gives
// none) and its description. Descriptions never contain the connection's password.
struct DbError {
    int number = 0;
    QString description;

    friend bool operator==(const DbError&, const DbError&) = default;
};

// The outcome of every fallible operation: its value, or the DbError that stopped it.
// `Result<void>` carries no value.
//
//     Result<QStringList> codes = ReadInvoiceTypeCodes(connection);
//     if (!codes)
//         return codes.error();
//     use(*codes);
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : mState(std::in_place_index<0>, std::move(value)) {}
    Result(DbError error) : mState(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return mState.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() &
    {
        assert(ok());
        return std::get<0>(mState);
    }
    const T& value() const&
    {
        assert(ok());
        return std::get<0>(mState);
    }
    T&& value() &&
    {
        assert(ok());
        return std::get<0>(std::move(mState));
    }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const DbError& error() const
    {
        assert(!ok());
        return std::get<1>(mState);
    }

private:
    std::variant<T, DbError> mState;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(DbError error) : mError(std::move(error)), mFailed(true) {}

    bool ok() const { return !mFailed; }
    explicit operator bool() const { return ok(); }
    const DbError& error() const
    {
        assert(mFailed);
        return mError;
    }

private:
    DbError mError;
    bool mFailed = false;
};

using Status = Result<void>;

} // namespace kestrune
