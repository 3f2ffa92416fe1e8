// A small seeded generator (SplitMix64) so every pattern and layout is the same on every run and
// machine; std::uniform_*_distribution is not portable across standard libraries.
#pragma once

#include <cstdint>

namespace brindle::content {

class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double low, double high) { return low + (high - low) * unit(); }
    // Uniform in [0, count).
    int below(int count) { return static_cast<int>(unit() * count); }
    bool chance(double probability) { return unit() < probability; }

  private:
    std::uint64_t state_;
};

// Stable seed from a name (FNV-1a), so a card's pattern follows its character, not its build order.
constexpr std::uint64_t seedFromName(const char* text, std::uint64_t salt = 0) {
    std::uint64_t hash = 0xcbf29ce484222325ull ^ salt;
    for (; *text != '\0'; ++text) {
        hash ^= static_cast<unsigned char>(*text);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace brindle::content
