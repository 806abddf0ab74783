// The code sets of GS1-128 against the plain programme they were first written as: every set at every position of
// the message, all three sets A, B and C, each step costed in full. ChooseCodeSets works over sets B and C alone and
// writes long runs of digits out once their choices repeat; it must give the same start set, the same input and
// the same count for every message, refusing the same ones. Every message of up to 8 characters from a small
// alphabet, then random ones up to 120 characters, runs of digits among them, and runs of up to 150 digits.
#include "gs1/CodeSets.h"

#include <array>
#include <compare>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

using barcode::gs1::ChooseCodeSets;
using barcode::gs1::Code128Input;
using barcode::gs1::FNC1;

// The reference: the three-set programme, ties to fewer changes, then C before B before A.
namespace reference {

enum class CodeSet { A, B, C };
constexpr std::array<CodeSet, 3> PREFERENCE = {CodeSet::C, CodeSet::B, CodeSet::A};
constexpr std::array<std::string_view, 3> CHANGE = {"<CODEA>", "<CODEB>", "<CODEC>"};
constexpr std::array<char, 3> LETTER = {'A', 'B', 'C'};

struct Cost
{
    std::size_t characters = 0;
    std::size_t changes = 0;
    auto operator<=>(const Cost &) const = default;
    Cost operator+(Cost other) const { return {characters + other.characters, changes + other.changes}; }
};

constexpr std::size_t INFEASIBLE = static_cast<std::size_t>(-1) / 4;
constexpr Cost NEVER = {INFEASIBLE, 0};

enum class Action { Fnc1, Pair, Single, Shift };

struct Step
{
    Cost cost = NEVER;
    bool change = false;
    CodeSet in = CodeSet::B;
    Action action = Action::Single;
};

std::size_t Index(CodeSet set)
{
    return static_cast<std::size_t>(set);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool Holds(CodeSet set, char c)
{
    return set == CodeSet::A ? c >= 32 && c <= 95 : c >= 32 && c <= 126;
}

using Table = std::vector<std::array<Step, 3>>;

Step Direct(std::string_view message, std::size_t i, CodeSet in, const Table &best)
{
    const char c = message[i];
    const auto after = [&](std::size_t next) { return best[next][Index(in)].cost; };
    if (c == FNC1) {
        return {Cost{1, 0} + after(i + 1), false, in, Action::Fnc1};
    }
    if (in == CodeSet::C) {
        const bool pair = i + 1 < message.size() && IsDigit(c) && IsDigit(message[i + 1]);
        return pair ? Step{Cost{1, 0} + after(i + 2), false, in, Action::Pair} : Step{};
    }
    if (Holds(in, c)) {
        return {Cost{1, 0} + after(i + 1), false, in, Action::Single};
    }
    const CodeSet other = in == CodeSet::A ? CodeSet::B : CodeSet::A;
    return Holds(other, c) ? Step{Cost{2, 1} + after(i + 1), false, in, Action::Shift} : Step{};
}

Code128Input Choose(std::string_view message)
{
    Table best(message.size() + 1);
    for (auto &step : best.back()) {
        step.cost = {};
    }
    for (std::size_t i = message.size(); i-- > 0;) {
        std::array<Step, 3> direct;
        for (const CodeSet set : PREFERENCE) {
            direct[Index(set)] = Direct(message, i, set, best);
        }
        for (const CodeSet set : PREFERENCE) {
            Step chosen = direct[Index(set)];
            for (const CodeSet to : PREFERENCE) {
                const Cost viaChange = Cost{1, 1} + direct[Index(to)].cost;
                if (to != set && viaChange < chosen.cost) {
                    chosen = direct[Index(to)];
                    chosen.cost = viaChange;
                    chosen.change = true;
                }
            }
            best[i][Index(set)] = chosen;
        }
    }
    CodeSet set = PREFERENCE.front();
    for (const CodeSet candidate : PREFERENCE) {
        if (best[0][Index(candidate)].cost < best[0][Index(set)].cost) {
            set = candidate;
        }
    }
    if (best[0][Index(set)].cost.characters >= INFEASIBLE) {
        throw std::invalid_argument("a character Code 128 cannot carry in a GS1 message");
    }
    Code128Input input{LETTER[Index(set)], {}, best[0][Index(set)].cost.characters};
    const auto append = [&](char c) {
        input.data += c;
        if (c == '<' || c == '>') {
            input.data += c;
        }
    };
    for (std::size_t i = 0; i < message.size(); ++i) {
        const Step &step = best[i][Index(set)];
        if (step.change) {
            set = step.in;
            input.data += CHANGE[Index(set)];
        }
        switch (step.action) {
        case Action::Fnc1:
            input.data += "<FNC1>";
            break;
        case Action::Pair:
            input.data += '<';
            input.data += message.substr(i, 2);
            input.data += '>';
            ++i;
            break;
        case Action::Shift:
            input.data += "<SHIFT>";
            append(message[i]);
            break;
        case Action::Single:
            append(message[i]);
            break;
        }
    }
    return input;
}

} // namespace reference

// The answer as text, a refusal as its message, so that two answers compare whole.
std::string Answer(Code128Input (*choose)(std::string_view), std::string_view message)
{
    try {
        const Code128Input input = choose(message);
        return std::string(1, input.start) + " " + std::to_string(input.symbolCharacters) + " " + input.data;
    } catch (const std::invalid_argument &error) {
        return std::string("refused: ") + error.what();
    }
}

void ExpectSame(std::string_view message)
{
    ASSERT_EQ(Answer(ChooseCodeSets, message), Answer(reference::Choose, message))
        << "message of " << message.size() << " characters";
}

// FNC1, a digit, a capital, a small letter and '<', which is written twice.
TEST(CodeSets, EveryShortMessageAsThePlainProgramme)
{
    const std::string alphabet = std::string(1, FNC1) + "1Aa<";
    for (std::size_t length = 0; length <= 8; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i) {
            count *= alphabet.size();
        }
        std::string message(length, ' ');
        for (std::size_t k = 0; k < count; ++k) {
            std::size_t rest = k;
            for (std::size_t i = 0; i < length; ++i) {
                message[i] = alphabet[rest % alphabet.size()];
                rest /= alphabet.size();
            }
            ExpectSame(message);
        }
    }
}

// Mostly digits, so that long runs meet letters, FNC1 and now and then a character no set holds; some longer than
// the programme keeps in place.
TEST(CodeSets, RandomMessagesAsThePlainProgramme)
{
    std::mt19937_64 random(20260105);
    const std::string others = std::string(1, FNC1) + "AZaz<>_ ~";
    for (int k = 0; k < 20000; ++k) {
        std::string message(random() % 121, ' ');
        for (char &c : message) {
            const auto pick = random() % 100;
            c = pick < 70   ? static_cast<char>('0' + random() % 10)
                : pick < 99 ? others[random() % others.size()]
                            : (random() % 2 == 0 ? '\x01' : '\x7f');
        }
        ExpectSame(message);
    }
}

// Runs of digits longer than ChooseCodeSets has worked through ahead, between a few other characters.
TEST(CodeSets, LongRunsOfDigitsAsThePlainProgramme)
{
    std::mt19937_64 random(7);
    const std::string others = std::string(1, FNC1) + "AZaz<";
    const auto some = [&](std::size_t most) {
        std::string piece(random() % (most + 1), ' ');
        for (char &c : piece) {
            c = random() % 2 == 0 ? static_cast<char>('0' + random() % 10) : others[random() % others.size()];
        }
        return piece;
    };
    for (int k = 0; k < 3000; ++k) {
        std::string digits(60 + random() % 90, ' ');
        for (char &c : digits) {
            c = static_cast<char>('0' + random() % 10);
        }
        ExpectSame(some(6) + digits + some(6));
    }
}

} // namespace
