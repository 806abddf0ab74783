// Seeded choices for random test inputs. std::mt19937's sequence is fixed by the C++ standard (its distributions
// are not), so a seed names the same inputs on every machine and a failure can be replayed from its seed.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace support {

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

    // count characters, each drawn from characters.
    std::string Text(std::string_view characters, int count)
    {
        std::string out;
        for (int i = 0; i < count; ++i) {
            out += From(characters);
        }
        return out;
    }

private:
    std::mt19937 engine_;
};

// The name of a random input in failure messages, by which it can be replayed.
inline std::string SeedCase(std::uint32_t seed, int index)
{
    return "seed " + std::to_string(seed) + " case " + std::to_string(index);
}

// What a user may type after an EAN/JAN body whose check digit is check: nothing, the right check digit, a wrong
// one, or 1 to most other characters.
inline std::string TypedTail(SeededRandom &random, char check, int most)
{
    switch (random.Below(4)) {
    case 0:
        return "";
    case 1:
        return std::string(1, check);
    case 2:
        return std::string(1, static_cast<char>('0' + (check - '0' + random.Between(1, 9)) % 10));
    default:
        return random.Text("0123456789ABCXYZ-", random.Between(1, most));
    }
}

} // namespace support
