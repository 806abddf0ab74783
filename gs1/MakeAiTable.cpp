// Writes the application identifier table (ApplicationIdentifiers.h) from the GS1 Barcode Syntax Dictionary:
//   MakeAiTable syntax-dictionary/gs1-syntax-dictionary.txt ApplicationIdentifierTable.cpp
// The build runs it whenever the dictionary changes. A line it cannot read stops the build with the line's number,
// so a new release of the dictionary is either understood in full or not taken at all.
//
// A dictionary line reads: AIs [flags] parts... [attributes...] [# title], for example
//   3100-3105  *?  N6                       req=01,02 ex=310n     # NET WEIGHT (kg)
//   421         ?  N3,iso3166 X..9          ex=4307               # SHIP TO POST
// Lines starting with "#" and blank lines are comments.
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The limits ApplicationIdentifiers.h sizes its arrays by.
constexpr std::size_t MAX_LINTERS = 4;
constexpr std::size_t MAX_PARTS = 5;

// The characters the dictionary sets aside for flags; "*" and "?" are in use.
constexpr std::string_view FLAG_CHARACTERS = "*!?\"$%&'()+,-./:;<=>@[\\]^_`{|}~";

struct Part
{
    char set = 'N';
    int minLength = 0;
    int maxLength = 0;
    bool optional = false;
    std::vector<std::string> linters;
};

struct Entry
{
    std::string ai;
    bool predefinedLength = false;
    std::vector<Part> parts;
    std::string excludes;
    std::string requisites;
    std::string title;
};

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        pieces.emplace_back(text.substr(from, at - from));
        from = at + 1;
    }
    pieces.emplace_back(text.substr(from));
    return pieces;
}

bool AllDigits(std::string_view s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

bool IsFlags(std::string_view token)
{
    return token.find_first_not_of(FLAG_CHARACTERS) == std::string_view::npos;
}

// A part begins with its character set letter, after "[" when optional, and a length: "N13", "[X..17]".
bool IsPart(std::string_view token)
{
    const std::size_t at = token.starts_with('[') ? 1 : 0;
    return token.size() > at + 1 && std::string_view("NXYZ").find(token[at]) != std::string_view::npos &&
           (token[at + 1] == '.' || (token[at + 1] >= '0' && token[at + 1] <= '9'));
}

int ReadLength(std::string_view digits)
{
    if (!AllDigits(digits) || digits.size() > 2 || std::stoi(std::string(digits)) == 0) {
        throw std::runtime_error("bad length '" + std::string(digits) + "'");
    }
    return std::stoi(std::string(digits));
}

// "N13,csum", "X..20", "[N3],iso3166", "[X1],hyphen".
Part ReadPart(std::string_view token)
{
    std::vector<std::string> pieces = Split(token, ',');
    std::string_view format = pieces.front();
    Part part;
    if (format.starts_with('[')) {
        if (!format.ends_with(']')) {
            throw std::runtime_error("optional part without ']': " + std::string(token));
        }
        part.optional = true;
        format = format.substr(1, format.size() - 2);
    }
    part.set = format.front();
    format.remove_prefix(1);
    if (format.starts_with("..")) {
        part.minLength = 1;
        part.maxLength = ReadLength(format.substr(2));
    } else {
        part.minLength = part.maxLength = ReadLength(format);
    }
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        if (pieces[i].empty() ||
            pieces[i].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789") != std::string::npos) {
            throw std::runtime_error("bad linter name '" + pieces[i] + "'");
        }
        part.linters.push_back(pieces[i]);
    }
    if (part.linters.size() > MAX_LINTERS) {
        throw std::runtime_error("more than " + std::to_string(MAX_LINTERS) + " linters on " + std::string(token));
    }
    return part;
}

// Only the last part varies in length, and no part that must be given follows one that may be left out.
void CheckParts(const std::vector<Part> &parts)
{
    if (parts.empty() || parts.size() > MAX_PARTS) {
        throw std::runtime_error("1 to " + std::to_string(MAX_PARTS) + " parts expected");
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i + 1 < parts.size() && parts[i].minLength != parts[i].maxLength) {
            throw std::runtime_error("a variable-length part before the last");
        }
        if (i > 0 && parts[i - 1].optional && !parts[i].optional) {
            throw std::runtime_error("a mandatory part after an optional one");
        }
    }
}

// A "req=" list: alternatives separated by commas, each one or more identifiers or patterns ("31nn") joined by "+".
void CheckRequisites(std::string_view list)
{
    for (const std::string &alternative : Split(list, ',')) {
        for (const std::string &ai : Split(alternative, '+')) {
            if (ai.size() < 2 || ai.size() > 4 || !std::isdigit(static_cast<unsigned char>(ai.front())) ||
                ai.find_first_not_of("0123456789n") != std::string::npos) {
                throw std::runtime_error("bad identifier '" + ai + "' in req=" + std::string(list));
            }
        }
    }
}

// "ex=" lists are joined with commas, as any one identifier of any of them is excluded; each "req=" list stands
// apart, joined by a space, as each must be met on its own. "dlpkey" concerns Digital Link URIs, not a symbol's
// data.
void AddAttribute(Entry &entry, std::string_view attribute)
{
    if (attribute.starts_with("ex=")) {
        entry.excludes += (entry.excludes.empty() ? "" : ",") + std::string(attribute.substr(3));
    } else if (attribute.starts_with("req=")) {
        CheckRequisites(attribute.substr(4));
        entry.requisites += (entry.requisites.empty() ? "" : " ") + std::string(attribute.substr(4));
    }
}

// "3100-3105" as 3100 to 3105; a single identifier as itself.
std::vector<std::string> ExpandRange(std::string_view token)
{
    const std::vector<std::string> ends = Split(token, '-');
    const std::string &first = ends.front();
    const std::string &last = ends.back();
    if (ends.size() > 2 || !AllDigits(first) || !AllDigits(last) || first.size() != last.size() || first.size() < 2 ||
        first.size() > 4 || first > last) {
        throw std::runtime_error("bad application identifier '" + std::string(token) + "'");
    }
    std::vector<std::string> ais;
    for (int n = std::stoi(first); n <= std::stoi(last); ++n) {
        std::string ai = std::to_string(n);
        ais.push_back(std::string(first.size() - ai.size(), '0') + ai);
    }
    return ais;
}

std::vector<Entry> ReadLine(std::string_view line)
{
    Entry entry;
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
        const std::size_t start = line.find_first_not_of(' ', hash + 1);
        entry.title = start == std::string_view::npos ? "" : std::string(line.substr(start));
        line = line.substr(0, hash);
    }
    std::istringstream words{std::string(line)};
    std::vector<std::string> tokens;
    for (std::string token; words >> token;) {
        tokens.push_back(token);
    }
    if (tokens.size() < 2) {
        throw std::runtime_error("an application identifier and its parts expected");
    }
    std::size_t next = 1;
    if (IsFlags(tokens[next])) {
        entry.predefinedLength = tokens[next].find('*') != std::string::npos;
        ++next;
    }
    for (; next < tokens.size() && IsPart(tokens[next]); ++next) {
        entry.parts.push_back(ReadPart(tokens[next]));
    }
    CheckParts(entry.parts);
    for (; next < tokens.size(); ++next) {
        AddAttribute(entry, tokens[next]);
    }
    std::vector<Entry> entries;
    for (const std::string &ai : ExpandRange(tokens.front())) {
        entries.push_back(entry);
        entries.back().ai = ai;
    }
    return entries;
}

// A C++ string literal of s: the dictionary's titles are UTF-8 ("AREA (m²)"), written as they are.
std::string Quoted(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

void WritePart(std::ostream &out, const Part &part)
{
    out << "{CharacterSet::" << part.set << ", " << part.minLength << ", " << part.maxLength << ", "
        << (part.optional ? "true" : "false") << ", {";
    for (std::size_t i = 0; i < part.linters.size(); ++i) {
        out << (i > 0 ? ", " : "") << "LinterNamed(" << Quoted(part.linters[i]) << ")";
    }
    out << "}}";
}

void WriteTable(std::ostream &out, const std::vector<Entry> &entries, std::string_view source)
{
    out << "// Written by MakeAiTable from " << source << ": the GS1 Barcode Syntax Dictionary,\n"
        << "// Copyright (c) 2021-2026 GS1 AISBL and others, Apache License 2.0. Rebuilt with it; not to be edited.\n"
        << "#include \"gs1/ApplicationIdentifiers.h\"\n\n"
        << "namespace barcode::gs1 {\nnamespace {\n\n"
        << "constexpr std::array<ApplicationIdentifier, " << entries.size() << "> TABLE = {{\n";
    for (const Entry &entry : entries) {
        out << "    {" << Quoted(entry.ai) << ", " << (entry.predefinedLength ? "true" : "false") << ", {{";
        for (std::size_t i = 0; i < entry.parts.size(); ++i) {
            out << (i > 0 ? ", " : "");
            WritePart(out, entry.parts[i]);
        }
        out << "}}, " << Quoted(entry.excludes) << ", " << Quoted(entry.requisites) << ", " << Quoted(entry.title)
            << "},\n";
    }
    out << "}};\n\n} // namespace\n\n"
        << "std::span<const ApplicationIdentifier> ApplicationIdentifiers()\n{\n    return TABLE;\n}\n\n"
        << "} // namespace barcode::gs1\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: MakeAiTable DICTIONARY OUTPUT.cpp\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::vector<Entry> entries;
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.find_first_not_of(" \t") == std::string::npos || line.starts_with('#')) {
            continue;
        }
        try {
            for (Entry &entry : ReadLine(line)) {
                // The lookup searches by halves, so the identifiers must come in ascending order, each once.
                if (!entries.empty() && entries.back().ai >= entry.ai) {
                    throw std::runtime_error("application identifier " + entry.ai + " out of order or repeated");
                }
                entries.push_back(std::move(entry));
            }
        } catch (const std::exception &error) {
            std::cerr << argv[1] << ":" << lineNumber << ": " << error.what() << "\n";
            return 1;
        }
    }
    std::ostringstream table;
    WriteTable(table, entries, "gs1/syntax-dictionary/gs1-syntax-dictionary.txt");
    std::ofstream out(argv[2]);
    out << table.str();
    if (!out.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return EXIT_SUCCESS;
}
