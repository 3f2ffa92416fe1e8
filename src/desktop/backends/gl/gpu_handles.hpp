// Handles to GPU resources: a slot index and a generation packed in 32 bits, so a handle to a
// destroyed resource resolves to nothing instead of to whatever took its slot. Zero is the null
// handle, so a value-initialised handle means "none".
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <vector>

namespace brindle::gl {

template <class Tag>
struct Handle {
    uint32_t id = 0;
    explicit constexpr operator bool() const { return id != 0; }
    friend constexpr bool operator==(Handle, Handle) = default;
};

using MeshHandle = Handle<struct MeshTag>;
using TextureHandle = Handle<struct TextureTag>;
using RenderTargetHandle = Handle<struct RenderTargetTag>;

// Slots of T addressed by Handle<Tag>. Low 20 bits: slot + 1; high 12 bits: generation.
template <class T, class Tag>
class HandlePool {
  public:
    Handle<Tag> insert(T value) {
        uint32_t slot;
        if (!freeSlots_.empty()) {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            assert(entries_.size() < kSlotMask && "too many live GPU resources of one kind");
            slot = static_cast<uint32_t>(entries_.size());
            entries_.push_back({});
        }
        Entry& entry = entries_[slot];
        entry.value = std::move(value);
        return {(entry.generation << kSlotBits) | (slot + 1)};
    }

    T* find(Handle<Tag> handle) {
        Entry* entry = entryOf(handle);
        return entry ? &*entry->value : nullptr;
    }
    const T* find(Handle<Tag> handle) const { return const_cast<HandlePool*>(this)->find(handle); }

    // Takes the value out and frees the slot; empty when the handle is stale or null.
    std::optional<T> remove(Handle<Tag> handle) {
        Entry* entry = entryOf(handle);
        if (entry == nullptr) return std::nullopt;
        std::optional<T> value = std::move(entry->value);
        entry->value.reset();
        entry->generation = (entry->generation + 1) & kGenerationMask;
        freeSlots_.push_back(static_cast<uint32_t>(entry - entries_.data()));
        return value;
    }

    template <class F>
    void forEach(F&& visit) {
        for (Entry& entry : entries_) {
            if (entry.value) visit(*entry.value);
        }
    }

  private:
    static constexpr uint32_t kSlotBits = 20;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr uint32_t kGenerationMask = (1u << (32 - kSlotBits)) - 1;

    struct Entry {
        std::optional<T> value;
        uint32_t generation = 0;
    };

    Entry* entryOf(Handle<Tag> handle) {
        const uint32_t slotPlusOne = handle.id & kSlotMask;
        if (slotPlusOne == 0 || slotPlusOne > entries_.size()) return nullptr;
        Entry& entry = entries_[slotPlusOne - 1];
        if (!entry.value || entry.generation != (handle.id >> kSlotBits)) return nullptr;
        return &entry;
    }

    std::vector<Entry> entries_;
    std::vector<uint32_t> freeSlots_;
};

}  // namespace brindle::gl
