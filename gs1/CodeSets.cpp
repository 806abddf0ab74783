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
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace barcode::gs1 {
namespace {

// Sets B and C as the programme's two states.
constexpr std::size_t B = 0;
constexpr std::size_t C = 1;
constexpr std::array<std::string_view, 2> CHANGE = {"<CODEB>", "<CODEC>"};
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

// The cheapest cost from position 0 in each set, the changes of every position written to changes. The costs from
// the next two positions are all the programme keeps.
std::array<Cost, 2> Plan(std::string_view message, std::uint8_t *changes)
{
    Cost nextB = 0;      // from i + 1 in set B
    Cost nextC = 0;      // from i + 1 in set C
    Cost afterNextC = 0; // from i + 2 in set C
    for (std::size_t i = message.size(); i-- > 0;) {
        const char c = message[i];
        // One action in each set without a change: FNC1 in either, a digit pair in C, one character in B.
        const bool fnc1 = c == FNC1;
        const bool pair = i + 1 < message.size() && IsDigit(c) && IsDigit(message[i + 1]);
        const Cost inC = fnc1 ? nextC + ONE_CHARACTER : pair ? afterNextC + ONE_CHARACTER : NEVER;
        const Cost inB = fnc1 || InSetB(c) ? nextB + ONE_CHARACTER : NEVER;
        // A change wins only when it costs strictly less than staying.
        const Cost toB = inB + ONE_CHANGE;
        const Cost toC = inC + ONE_CHANGE;
        const bool changeInC = toB < inC;
        const bool changeInB = toC < inB;
        changes[i] = static_cast<std::uint8_t>((changeInB ? CHANGE_IN_B : 0) | (changeInC ? CHANGE_IN_C : 0));
        afterNextC = nextC;
        nextC = changeInC ? toB : inC;
        nextB = changeInB ? toC : inB;
    }
    return {nextB, nextC};
}

void Append(char *&out, std::string_view piece)
{
    for (const char c : piece) {
        *out++ = c;
    }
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
    Code128Input input{LETTER[set], {}, static_cast<std::size_t>(cost[set] >> 32)};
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
    for (std::size_t i = 0; i < message.size(); ++i) {
        if ((changes[i] & (1U << set)) != 0) {
            set = set == B ? C : B;
            Append(out, CHANGE[set]);
        }
        const char c = message[i];
        if (c == FNC1) {
            Append(out, "<FNC1>");
        } else if (set == C) {
            out[0] = '<';
            out[1] = c;
            out[2] = message[++i];
            out[3] = '>';
            out += 4;
        } else {
            *out++ = c;
            if (c == '<' || c == '>') {
                *out++ = c;
            }
        }
    }
    input.data.assign(start, out);
    return input;
}

} // namespace barcode::gs1
