// The text fields of the records. A field keeps its text in UTF-8 and, beside
// it, the bytes the record file's fixed layout holds for it: the same text in
// Windows-1252 where it fits there, a readable stand-in where it does not.
// Callers read and set the text; only the record file sees the fixed bytes.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// The bytes a field of `width` record-file bytes (its NUL included) takes for
// its UTF-8 text: width - 1 characters of at most four bytes, and a NUL.
constexpr std::size_t TextBytes(std::size_t width) { return 4 * (width - 1) + 1; }

// A field of N record-file bytes. Zero bytes are an empty field, so a record
// block fresh from the allocator is a record of empty fields.
template <std::size_t N>
class Text {
public:
    static constexpr std::size_t kWidth = N;

private:
    char m_fixed[N];
    char m_text[TextBytes(N)];
};

// A field wherever it lives, for the code that treats every field alike: its
// Text<width> starts at `at`.
class TextField {
public:
    TextField(char* at, std::size_t width) : m_at(at), m_width(width) {}
    template <std::size_t N>
    TextField(Text<N>& text) : TextField(reinterpret_cast<char*>(&text), N) {}

    // Record-file bytes, the NUL included.
    std::size_t Width() const { return m_width; }
    // The text, UTF-8.
    std::string_view Get() const;
    // Sets the text as a person gave it: normalized (NFC), cut to the field's
    // width - 1 characters. Setting the text the field holds changes nothing,
    // so a field nobody changed keeps its bytes in the record file.
    void Set(std::string_view utf8) const;
    // Another field's text and bytes, as they are.
    void CopyFrom(const TextField& other) const;

    // What the record file's fixed layout holds: width bytes, the fixed
    // text up to its NUL and the bytes behind it.
    void ReadFixed(const char* bytes, std::size_t count) const;
    // ReadFixed in two steps, for a whole record file: the bytes first, the
    // text from them only where the file carries no real text for it.
    void TakeFixed(const char* bytes, std::size_t count) const;
    void TextFromFixed() const;
    void WriteFixed(char* bytes) const;
    std::string_view Fixed() const;
    // Whether the fixed bytes say less than the text: the record file then
    // carries the text beside its fixed layout.
    bool StandsIn() const;
    // The text carried beside the fixed layout; the fixed bytes stay.
    void SetCarried(std::string_view utf8) const;

private:
    char* Bytes() const { return m_at; }
    char* Utf8() const { return m_at + m_width; }

    char* m_at;
    std::size_t m_width;
};

// The text of the Text<width> that starts at `at`.
std::string_view TextAt(const char* at, std::size_t width);

template <std::size_t N>
std::string_view FieldText(const Text<N>& field)
{
    return TextAt(reinterpret_cast<const char*>(&field), N);
}

template <std::size_t N>
void SetField(Text<N>& field, std::string_view utf8)
{
    TextField(field).Set(utf8);
}

// Plain NUL-terminated byte buffers (a path): the text up to its NUL, or
// the whole buffer when it holds none.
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

// Stores at most N - 1 bytes and a NUL.
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text)
{
    const std::size_t count = text.size() < N - 1 ? text.size() : N - 1;
    std::memcpy(field, text.data(), count);
    field[count] = '\0';
}
