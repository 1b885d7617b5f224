#include "store/Text.h"

#include "store/Unicode.h"

#include <algorithm>
#include <optional>

namespace {

void Store(char* to, std::string_view text)
{
    std::memcpy(to, text.data(), text.size());
    to[text.size()] = '\0';
}

// Printable ASCII with line breaks is already what cleaning keeps, and it is
// what most fields hold: no need to ask ICU.
bool PlainAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 0x20 && c < 0x7F) || c == '\r' || c == '\n';
    });
}

}  // namespace

std::string_view TextAt(const char* at, std::size_t width)
{
    return FieldText(at + width, TextBytes(width));
}

std::string_view TextField::Get() const { return TextAt(m_at, m_width); }

void TextField::Set(std::string_view utf8) const
{
    const std::size_t most = m_width - 1;
    const std::string text = PlainAscii(utf8) ? std::string(utf8.substr(0, most)) : CleanText(utf8, most, true);
    if (text == Get())
        return;
    Store(Utf8(), text);
    const std::optional<std::string> fixed = TextToFixed(text);
    Store(Bytes(), fixed ? *fixed : StandIn(text, most));
}

void TextField::CopyFrom(const TextField& other) const
{
    std::memcpy(m_at, other.m_at, m_width + TextBytes(m_width));
}

void TextField::ReadFixed(const char* bytes, std::size_t count) const
{
    std::memcpy(Bytes(), bytes, std::min(count, m_width));
    Store(Utf8(), FixedToText(Fixed()));
}

void TextField::TakeFixed(const char* bytes, std::size_t count) const
{
    std::memcpy(Bytes(), bytes, std::min(count, m_width));
    Utf8()[0] = '\0';
}

// A text carried beside the fixed bytes is never empty: an empty text has
// empty fixed bytes.
void TextField::TextFromFixed() const
{
    if (Utf8()[0] == '\0')
        Store(Utf8(), FixedToText(Fixed()));
}

void TextField::WriteFixed(char* bytes) const { std::memcpy(bytes, Bytes(), m_width); }

std::string_view TextField::Fixed() const { return FieldText(Bytes(), m_width); }

bool TextField::StandsIn() const { return !FixedReadsAs(Fixed(), Get()); }

void TextField::SetCarried(std::string_view utf8) const { Store(Utf8(), CutChars(utf8, m_width - 1)); }
