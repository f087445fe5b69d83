#pragma once

#include <utility>

namespace kestrune {

// Where the program finds the implementation of one port: the platform's own, unless a
// test installed another.
template <typename Port>
class PortSlot {
public:
    explicit constexpr PortSlot(Port& platform) : mPlatform(platform) {}

    Port& get() const { return mInstalled ? *mInstalled : mPlatform; }
    // Installs `port` (nullptr restores the platform's); returns the one installed before.
    Port* install(Port* port) { return std::exchange(mInstalled, port); }

private:
    Port& mPlatform;
    Port* mInstalled = nullptr;
};

} // namespace kestrune
