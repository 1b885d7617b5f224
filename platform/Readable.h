// What a window that paints its content tells a screen reader: the texts it
// draws in reading order, and a table where it draws one. The window fills
// it from what it already knows; the platform builds the accessibility
// tree from it and tells screen readers when it changes.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

namespace platform {

// An item read on its own. Texts are UTF-8.
struct ReadableItem {
    enum class Role { Heading, Text, Picture, Table };
    Role role = Role::Text;
    std::string text;  // a picture's text is its name; the table's is empty
    // Where it lies on the painted page, before scrolling; empty for the
    // whole client area.
    Rect where{};
    friend bool operator==(const ReadableItem&, const ReadableItem&) = default;
};

// A table of texts under a row of column headings, one row per line drawn.
struct ReadableTable {
    std::vector<std::string> headings;
    std::vector<std::vector<std::string>> rows;
    friend bool operator==(const ReadableTable&, const ReadableTable&) = default;
};

// The items in reading order; a window shows at most one table, read where
// its item stands.
struct Readable {
    std::vector<ReadableItem> items;
    ReadableTable table;
    friend bool operator==(const Readable&, const Readable&) = default;

    void Heading(std::string text) { Add(ReadableItem::Role::Heading, std::move(text)); }
    void Text(std::string text, Rect where = {}) { Add(ReadableItem::Role::Text, std::move(text), where); }
    void Picture(std::string name) { Add(ReadableItem::Role::Picture, std::move(name)); }
    void Table(ReadableTable shown)
    {
        table = std::move(shown);
        Add(ReadableItem::Role::Table, {});
    }

private:
    // An empty text draws nothing and is not read.
    void Add(ReadableItem::Role role, std::string text, Rect where = {})
    {
        if (!text.empty() || role == ReadableItem::Role::Table)
            items.push_back({role, std::move(text), where});
    }
};

}  // namespace platform
