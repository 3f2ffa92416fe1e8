// Remembers recent layouts, so an interface label that draws the same text every frame shapes
// it once. Fonts do not change after loading, so an entry stays right for as long as it is
// kept; the least recently used entry goes when the cache is full.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "font_library.hpp"
#include "text_layout.hpp"
#include "text_style.hpp"

namespace brindle::text {

class LayoutCache {
  public:
    explicit LayoutCache(FontLibrary& fonts, std::size_t capacity = 256);

    // The layout of `utf8` in `style` and `box`; the reference holds until the next call.
    const TextLayout& layout(std::string_view utf8, const TextStyle& style, const TextBox& box);

    bool contains(std::string_view utf8, const TextStyle& style, const TextBox& box) const;
    std::size_t size() const { return entries_.size(); }
    void clear();

  private:
    struct Key {
        std::string text;
        TextStyle style;
        TextBox box;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        TextLayout layout;
    };

    FontLibrary& fonts_;
    std::size_t capacity_;
    std::list<Entry> entries_{};  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_{};
};

}  // namespace brindle::text
