#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kestrune::fuzz {

// The input as text (invalid UTF-8 reads as U+FFFD, as the program reads any text).
inline QString Text(const std::uint8_t* data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

// The input as `count` texts separated by NUL bytes; missing ones are empty, and the last
// one keeps any further NULs.
inline QStringList Fields(const std::uint8_t* data, std::size_t size, int count)
{
    QStringList fields;
    std::size_t start = 0;
    for (int k = 0; k < count; ++k) {
        std::size_t end = start;
        if (k + 1 < count)
            while (end < size && data[end] != 0)
                ++end;
        else
            end = size;
        fields << (start < size ? Text(data + start, end - start) : QString());
        start = end < size ? end + 1 : size;
    }
    return fields;
}

// Reports a broken property with the texts involved and ends the run, so that libFuzzer
// keeps the input that broke it.
[[noreturn]] inline void Fail(const char* property, const QString& input, const QString& got = QString(),
                              const QString& expected = QString())
{
    std::fprintf(stderr, "property broken: %s\n  input:    \"%s\"\n  got:      \"%s\"\n  expected: \"%s\"\n", property,
                 qUtf8Printable(input), qUtf8Printable(got), qUtf8Printable(expected));
    std::abort();
}

inline void Check(bool holds, const char* property, const QString& input, const QString& got = QString(),
                  const QString& expected = QString())
{
    if (!holds)
        Fail(property, input, got, expected);
}

} // namespace kestrune::fuzz
