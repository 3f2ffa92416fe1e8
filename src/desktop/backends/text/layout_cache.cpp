/*
 * Keeps layouts in a list ordered by use, with a hash index of iterators into it. Both must change
 * together: a hit moves its entry to the front, a miss evicts the back entry if full and adds a
 * new front one.
 */
#include "layout_cache.hpp"

#include <algorithm>
#include <functional>

namespace brindle::text {

std::size_t LayoutCache::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    const auto mix = [&h](std::size_t value) { h ^= value + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(key.style.family));
    mix(std::hash<float>{}(key.style.sizePx));
    mix(key.style.bold ? 1u : 0u);
    mix(std::hash<float>{}(key.box.width));
    mix(std::hash<float>{}(key.box.height));
    mix(static_cast<std::size_t>(key.box.horizontal) * 3u + static_cast<std::size_t>(key.box.vertical));
    mix(key.box.wrap ? 1u : 0u);
    return h;
}

// At least one entry, so `layout` never calls `back()` on an empty list.
LayoutCache::LayoutCache(FontLibrary& fonts, std::size_t capacity)
    : fonts_(fonts), capacity_(std::max<std::size_t>(capacity, 1)) {}

bool LayoutCache::contains(std::string_view utf8, const TextStyle& style, const TextBox& box) const {
    return index_.contains(Key{std::string(utf8), style, box});
}

void LayoutCache::clear() {
    index_.clear();
    entries_.clear();
}

const TextLayout& LayoutCache::layout(std::string_view utf8, const TextStyle& style, const TextBox& box) {
    Key key{std::string(utf8), style, box};
    if (const auto found = index_.find(key); found != index_.end()) {
        // Splicing relinks the node without moving the entry, so the iterator in `index_` stays
        // valid.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->layout;
    }
    if (entries_.size() >= capacity_) {
        // The index goes first, since the key is read from the entry about to be destroyed.
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    TextLayout laidOut = fonts_.layoutText(utf8, style, box);
    entries_.push_front(Entry{std::move(key), std::move(laidOut)});
    index_.emplace(entries_.front().key, entries_.begin());
    return entries_.front().layout;
}

}  // namespace brindle::text
