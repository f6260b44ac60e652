#pragma once

#include <optional>
#include <string>
#include <utility>

namespace devengine::at {

// What a response parser returns: the value, or why the answer could not be read.
template <typename T>
class ParseResult {
public:
    ParseResult(T value) : m_value(std::move(value)) {}
    static ParseResult failure(std::string why) { return ParseResult(std::move(why), 0); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    const T& operator*() const { return *m_value; }
    const T* operator->() const { return &*m_value; }
    const std::string& error() const { return m_error; }

private:
    ParseResult(std::string why, int) : m_error(std::move(why)) {}

    std::optional<T> m_value;
    std::string m_error;
};

} // namespace devengine::at
