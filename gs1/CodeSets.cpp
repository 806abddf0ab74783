// Code sets for GS1-128 by dynamic programming over the message: for each position and each set the symbol
// reader could be in there, the cheapest way to write the rest, so the start set and every change is chosen
// knowing everything after it. Set C writes two digits in one symbol character; sets A and B one character each,
// A the upper case and control characters, B upper and lower case; SHIFT reads one character in the other of
// A and B; CODEA, CODEB and CODEC change the set for good. FNC1 is in every set.
//
// Ties go to the way with fewer changes and shifts, then to set C before B before A: of two inputs as short,
// the one a reader can follow more easily.
//
// The programme runs over sets B and C alone, and its answer is the fewest over all three sets. A message holds
// FNC1 and bytes 32 to 126, and the control characters, the only ones set A holds and set B does not, are no GS1
// data and refused. So set B holds every character set A does, and writing the rest from set A never costs less
// than from set B, position by position from the end: its own characters are the same, its SHIFT costs a character
// more than B's own, and a change into A costs what a change into B does. Where the two tie, B is preferred, so
// set A never wins, neither as the start set nor as a change, and SHIFT, which only A would need, neither.
#include "gs1/CodeSets.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace barcode::gs1 {
namespace {

// Sets B and C as the programme's two states.
constexpr std::size_t B = 0;
constexpr std::size_t C = 1;
constexpr char CHANGE_TO_B[] = "<CODEB>";
constexpr char CHANGE_TO_C[] = "<CODEC>";
constexpr std::array<char, 2> LETTER = {'B', 'C'};

// Symbol characters, then changes, compared in that order: the characters in the high 32 bits and the changes in
// the low, so that the one number compares as the pair does.
using Cost = std::uint64_t;
constexpr Cost ONE_CHARACTER = Cost{1} << 32;
constexpr Cost ONE_CHANGE = ONE_CHARACTER + 1;
// No way at all. Whatever is added to it, at most two characters and a change for each character of the message,
// it stays above every cost there is a way for, and below 2^64, for any message shorter than 2^28 characters.
constexpr Cost NEVER = Cost{1} << 62;
constexpr std::size_t LONGEST = std::size_t{1} << 28;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Set B holds 32 to 126 (" " to "~"); control characters are not GS1 data.
bool InSetB(char c)
{
    return c >= 32 && c <= 126;
}

// For each position, whether the cheapest way from there in set B (bit B) and in set C (bit C) starts with a
// change into the other set; the action after it follows from the set and the character.
constexpr std::uint8_t CHANGE_IN_B = 1U << B;
constexpr std::uint8_t CHANGE_IN_C = 1U << C;

// The programme for a message of a GS1-128 symbol, 65 characters at most, is kept in place; a longer one, as a
// test may ask for, in the heap.
constexpr std::size_t IN_PLACE = 96;

// The programme's costs from the next two positions, i + 1 and i + 2, as it works from the end of the message to
// its start.
struct Next
{
    Cost b = 0;      // from i + 1 in set B
    Cost c = 0;      // from i + 1 in set C
    Cost afterC = 0; // from i + 2 in set C
};

// One position, given the cost of its action in each set without a change, NEVER where the set has none: whether
// to change first in each set, written to change, and the costs from there.
[[gnu::always_inline]] constexpr void Step(Next &next, Cost inB, Cost inC, std::uint8_t &change)
{
    // A change wins only when it costs strictly less than staying.
    const Cost toB = inB + ONE_CHANGE;
    const Cost toC = inC + ONE_CHANGE;
    const bool changeInC = toB < inC;
    const bool changeInB = toC < inB;
    change = static_cast<std::uint8_t>((changeInB ? CHANGE_IN_B : 0) | (changeInC ? CHANGE_IN_C : 0));
    next.afterC = next.c;
    next.c = changeInC ? toB : inC;
    next.b = changeInB ? toC : inB;
}

// The positions from..to - 1 of a run of digits, to - 1 its last, from last to first. Inside the run every
// position but the last has a digit pair in set C, so its choices depend only on how the costs from the next two
// positions differ: adding one amount to all three adds it to the costs found there and changes no choice. Once
// the costs from a position are those from two positions later plus an amount, with no position but pairs
// between, every position before it to the run's first digit repeats the one two later, its choices the same and
// its costs that amount higher: the rest of the run is written out without working it through.
// A run of digits worked through once for every length, from the costs its end leaves: each cost from its positions
// told from the cost from its end in set B, and the choices of each position by its distance from the end.
// Adding one amount to both costs at the end adds it to every cost in the run and changes no choice, so a run's
// choices depend on how the two costs at its end differ alone.
constexpr std::size_t LONGEST_WORKED_RUN = 64;

struct WorkedRun
{
    Cost atEndInCLessB = 0; // the two costs at the end: in set C less in set B
    // The choices of position to - k at LONGEST_WORKED_RUN - k, so that a run's choices are one copy.
    std::array<std::uint8_t, LONGEST_WORKED_RUN> changes{};
    std::array<Next, LONGEST_WORKED_RUN + 1> from{}; // the costs from the run's first digit, by the run's length
};

// The differences at the end that the messages of GS1-128 leave: a character and a change more or fewer either
// way. Any other runs through the programme.
constexpr std::array<Cost, 9> WORKED_DIFFERENCES = [] {
    std::array<Cost, 9> differences{};
    std::size_t n = 0;
    for (const Cost characters : {Cost{0}, ONE_CHARACTER, Cost{0} - ONE_CHARACTER}) {
        for (const Cost changes : {Cost{0}, Cost{1}, Cost{0} - 1}) {
            differences[n++] = characters + changes;
        }
    }
    return differences;
}();

constexpr std::array<WorkedRun, WORKED_DIFFERENCES.size()> WORKED_RUNS = [] {
    // Far from 0 either way, so that no difference takes a cost below it.
    constexpr Cost BASE = (Cost{1} << 52) + (Cost{1} << 20);
    std::array<WorkedRun, WORKED_DIFFERENCES.size()> runs{};
    for (std::size_t r = 0; r < runs.size(); ++r) {
        WorkedRun &run = runs[r];
        run.atEndInCLessB = WORKED_DIFFERENCES[r];
        Next next{BASE, BASE + run.atEndInCLessB, BASE};
        for (std::size_t k = 1; k <= LONGEST_WORKED_RUN; ++k) {
            // The last digit has no pair; every one before it has.
            Step(next, next.b + ONE_CHARACTER, k == 1 ? NEVER : next.afterC + ONE_CHARACTER,
                 run.changes[LONGEST_WORKED_RUN - k]);
            run.from[k] = {next.b - BASE, next.c - BASE, next.afterC - BASE};
        }
    }
    return runs;
}();

[[gnu::always_inline]] inline Next DigitRun(Next next, std::size_t from, std::size_t to, std::uint8_t *changes)
{
    // A run as the messages have it, worked through already.
    if (const std::size_t length = to - from; length <= LONGEST_WORKED_RUN && next.b < NEVER) {
        const Cost difference = next.c - next.b;
        // The difference's characters and changes, each -1, 0 or 1, give its place among WORKED_DIFFERENCES.
        const auto characters = static_cast<std::int64_t>(difference + (Cost{1} << 31)) >> 32;
        const auto changed = static_cast<std::int64_t>(static_cast<std::int32_t>(difference & 0xFFFFFFFF));
        if (characters >= -1 && characters <= 1 && changed >= -1 && changed <= 1) {
            const WorkedRun &run = WORKED_RUNS[static_cast<std::size_t>((characters + 3) % 3 * 3 + (changed + 3) % 3)];
            if (run.atEndInCLessB == difference) {
                const std::uint8_t *choices = run.changes.data() + (LONGEST_WORKED_RUN - length);
                if (length <= 16) {
                    for (std::size_t k = 0; k < length; ++k) {
                        changes[from + k] = choices[k];
                    }
                } else {
                    std::memcpy(changes + from, choices, length);
                }
                const Next &worked = run.from[length];
                return {next.b + worked.b, next.b + worked.c, next.b + worked.afterC};
            }
        }
    }
    std::size_t i = to - 1;
    // The last digit has no pair.
    Step(next, next.b + ONE_CHARACTER, NEVER, changes[i]);
    // The costs from i + 1 and from i + 2 once i has moved on, each as three numbers of its own, which the
    // compiler keeps in registers.
    Cost oneLaterB = next.b;
    Cost oneLaterC = next.c;
    Cost oneLaterAfterC = next.afterC;
    Cost twoLaterB = 0;
    Cost twoLaterC = 0;
    Cost twoLaterAfterC = 0;
    bool twoLaterKnown = false;
    while (i-- > from) {
        Step(next, next.b + ONE_CHARACTER, next.afterC + ONE_CHARACTER, changes[i]);
        const Cost added = next.c - twoLaterC;
        if (twoLaterKnown && next.b - twoLaterB == added && next.afterC - twoLaterAfterC == added) {
            // i - 1 repeats i + 1 and i - 2 repeats i: from on, eight at a time from a pattern that starts as
            // from does.
            const std::uint8_t first = changes[(i - from) % 2 == 1 ? i + 1 : i];
            const std::uint8_t second = changes[(i - from) % 2 == 1 ? i : i + 1];
            const std::array<std::uint8_t, 8> pattern = {first, second, first, second, first, second, first, second};
            std::size_t j = from;
            for (; j + pattern.size() <= i; j += pattern.size()) {
                std::memcpy(changes + j, pattern.data(), pattern.size());
            }
            for (; j < i; ++j) {
                changes[j] = pattern[(j - from) % pattern.size()];
            }
            // from repeats i, or i + 1, shifted by the pairs of positions between.
            const std::size_t left = i - from;
            const Cost shift = added * ((left + 1) / 2);
            if (left % 2 == 0) {
                return {next.b + shift, next.c + shift, next.afterC + shift};
            }
            return {oneLaterB + shift, oneLaterC + shift, oneLaterAfterC + shift};
        }
        twoLaterB = oneLaterB;
        twoLaterC = oneLaterC;
        twoLaterAfterC = oneLaterAfterC;
        twoLaterKnown = true;
        oneLaterB = next.b;
        oneLaterC = next.c;
        oneLaterAfterC = next.afterC;
    }
    return next;
}

// Where the run of digits that ends at the digit at last starts: eight bytes at a time on a little-endian machine,
// each byte told a digit or not on its own.
std::size_t DigitsBefore(std::string_view message, std::size_t last)
{
    std::size_t from = last;
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t HIGHS = 0x8080808080808080;
        constexpr std::uint64_t LOW7 = 0x7F7F7F7F7F7F7F7F;
        while (from >= 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, message.data() + from - 8, 8);
            // Less '0' by its bits, a digit is 0 to 9: its low seven bits at most 9 and its high bit clear.
            const std::uint64_t low = word ^ 0x3030303030303030;
            const std::uint64_t digits = (0x8989898989898989 - (low & LOW7)) & ~low & HIGHS;
            if (digits != HIGHS) {
                // The last byte that is no digit; the run starts after it.
                const std::uint64_t others = ~digits & HIGHS;
                return from - 8 + static_cast<std::size_t>(63 - std::countl_zero(others)) / 8 + 1;
            }
            from -= 8;
        }
    }
    while (from > 0 && IsDigit(message[from - 1])) {
        --from;
    }
    return from;
}

// The cheapest cost from position 0 in each set, the changes of every position written to changes.
std::array<Cost, 2> Plan(std::string_view message, std::uint8_t *changes)
{
    Next next;
    for (std::size_t i = message.size(); i > 0;) {
        const char c = message[i - 1];
        if (IsDigit(c)) {
            const std::size_t from = DigitsBefore(message, i - 1);
            next = DigitRun(next, from, i, changes);
            i = from;
            continue;
        }
        --i;
        // FNC1 in either set, one character in set B.
        const bool fnc1 = c == FNC1;
        const Cost inC = fnc1 ? next.c + ONE_CHARACTER : NEVER;
        const Cost inB = fnc1 || InSetB(c) ? next.b + ONE_CHARACTER : NEVER;
        Step(next, inB, inC, changes[i]);
    }
    return {next.b, next.c};
}

// Writes a token whose length is known at compile time: a few stores, not a copy loop.
template <std::size_t N> void Append(char *&out, const char (&token)[N])
{
    std::memcpy(out, token, N - 1);
    out += N - 1;
}

} // namespace

Code128Input ChooseCodeSets(std::string_view message)
{
    if (message.size() >= LONGEST) {
        throw std::invalid_argument("a GS1 message far longer than a symbol holds");
    }
    std::array<std::uint8_t, IN_PLACE> changesInPlace;
    std::vector<std::uint8_t> changesSpilled;
    std::uint8_t *changes = changesInPlace.data();
    if (message.size() > IN_PLACE) {
        changesSpilled.resize(message.size());
        changes = changesSpilled.data();
    }
    const std::array<Cost, 2> cost = Plan(message, changes);
    // C before B: B starts only when it is strictly cheaper.
    std::size_t set = cost[B] < cost[C] ? B : C;
    if (cost[set] >= NEVER) {
        throw std::invalid_argument("a character Code 128 cannot carry in a GS1 message");
    }
    const std::size_t startSet = set;
    // Each character of the message writes at most a change and "<FNC1>", 13 bytes, or a change and half a pair.
    constexpr std::size_t MOST_PER_CHARACTER = 13;
    std::array<char, IN_PLACE * MOST_PER_CHARACTER> written;
    std::vector<char> writtenSpilled;
    char *start = written.data();
    if (message.size() > IN_PLACE) {
        writtenSpilled.resize(message.size() * MOST_PER_CHARACTER);
        start = writtenSpilled.data();
    }
    char *out = start;
    const std::size_t size = message.size();
    for (std::size_t i = 0; i < size;) {
        if ((changes[i] & (1U << set)) != 0) {
            set = set == B ? C : B;
            if (set == B) {
                Append(out, CHANGE_TO_B);
            } else {
                Append(out, CHANGE_TO_C);
            }
        }
        if (message[i] == FNC1) {
            Append(out, "<FNC1>");
            ++i;
        } else if (set == C) {
            // Digit pairs, one after another until a change or FNC1: on the way the programme found, a position of
            // set C without a change holds one or the other.
            do {
                out[0] = '<';
                out[1] = message[i];
                out[2] = message[i + 1];
                out[3] = '>';
                out += 4;
                i += 2;
            } while (i < size && (changes[i] & CHANGE_IN_C) == 0 && message[i] != FNC1);
        } else {
            // Characters of set B likewise, '<' and '>' written twice.
            do {
                const char c = message[i];
                *out++ = c;
                if (c == '<' || c == '>') {
                    *out++ = c;
                }
                ++i;
            } while (i < size && (changes[i] & CHANGE_IN_B) == 0 && message[i] != FNC1);
        }
    }
    return Code128Input{LETTER[startSet], std::string(start, out), static_cast<std::size_t>(cost[startSet] >> 32)};
}

} // namespace barcode::gs1
