// Reading and writing the fixed-width text fields of the records.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// The text of a field: up to its NUL, or its whole width when a damaged
// record holds no NUL in it.
inline std::string_view FieldText(const char* field, std::size_t width)
{
    const void* nul = std::memchr(field, '\0', width);
    return {field, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : width};
}

template <std::size_t N>
std::string_view FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

// Stores at most N - 1 characters and a NUL; the bytes behind the NUL stay
// as they were, as the edit controls left them.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text)
{
    const std::size_t count = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), count);
    field[count] = '\0';
}
