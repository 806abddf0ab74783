// Seeded choices for random test inputs. std::mt19937's sequence is fixed by the C++ standard (its distributions
// are not), so a seed names the same inputs on every machine and a failure can be replayed from its seed.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace peer {

class SeededRandom
{
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    // 0 to n - 1, for n > 0.
    int Below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    // low to high, both included.
    int Between(int low, int high) { return low + Below(high - low + 1); }
    bool Percent(int percent) { return Below(100) < percent; }
    char From(std::string_view characters) { return characters[Below(static_cast<int>(characters.size()))]; }

private:
    std::mt19937 engine_;
};

} // namespace peer
