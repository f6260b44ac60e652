#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace test_support {

inline std::size_t SkipBlanks(const std::string& text, std::size_t i)
{
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// Splits an options file into words the way pppd reads it: blanks separate words, '#' at the
// start of a word comments out the rest of the line, quotes group, a backslash takes the
// next character literally (\n, \r, \t name control characters).
inline std::vector<std::string> PppWords(const std::string& text)
{
    std::vector<std::string> words;
    for (std::size_t i = SkipBlanks(text, 0); i < text.size(); i = SkipBlanks(text, i)) {
        if (text[i] == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        std::string word;
        char quote = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (!quote && std::isspace(static_cast<unsigned char>(c)))
                break;
            if (c == '\\' && i + 1 < text.size()) {
                const char e = text[++i];
                word += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
            } else if (quote && c == quote) {
                quote = 0;
            } else if (!quote && (c == '"' || c == '\'')) {
                quote = c;
            } else {
                word += c;
            }
        }
        words.push_back(word);
    }
    return words;
}

// Splits a chat script into words as chat reads them: blanks separate, quotes group; a
// backslash stays in the word (chat reads it as an escape later), so tests can see it.
inline std::vector<std::string> ChatWords(const std::string& text)
{
    std::vector<std::string> words;
    for (std::size_t i = SkipBlanks(text, 0); i < text.size(); i = SkipBlanks(text, i)) {
        std::string word;
        char quote = 0;
        if (text[i] == '"' || text[i] == '\'')
            quote = text[i++];
        for (; i < text.size(); ++i) {
            const char c = text[i];
            if (quote ? c == quote : std::isspace(static_cast<unsigned char>(c))) {
                i += quote ? 1 : 0;
                break;
            }
            word += c;
            if (c == '\\' && i + 1 < text.size())
                word += text[++i];
        }
        words.push_back(word);
    }
    return words;
}

} // namespace test_support
