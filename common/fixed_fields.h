#pragma once
// Field types of the suite's fixed-layout records: length-prefixed strings of fixed
// capacity, little-endian words and longs. All are arrays of bytes (alignment 1), so a
// record made of them has exactly its stored size and is read and written whole.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qnt {

// A string of capacity N: one length byte and N character bytes (code page 437).
// Bytes behind the length are kept as they were read.
template <size_t N>
struct PString {
  uint8_t len;
  char chars[N];

  std::string str() const { return std::string(chars, len <= N ? len : N); }
  // Stores at most N characters; the bytes behind the new length stay untouched.
  void set(std::string_view s) {
    size_t n = s.size() < N ? s.size() : N;
    std::memcpy(chars, s.data(), n);
    len = static_cast<uint8_t>(n);
  }
  static constexpr size_t capacity() { return N; }
};

struct LeWord {
  uint8_t b[2];
  uint16_t get() const { return static_cast<uint16_t>(b[0] | b[1] << 8); }
  void set(uint16_t v) {
    b[0] = static_cast<uint8_t>(v);
    b[1] = static_cast<uint8_t>(v >> 8);
  }
};

struct LeLong {
  uint8_t b[4];
  int32_t get() const {
    return static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 |
                                static_cast<uint32_t>(b[3]) << 24);
  }
  void set(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>(u >> (8 * i));
  }
};

// Raw byte access to a record, for comparisons and file I/O.
template <typename R>
inline const uint8_t* BytesOf(const R& r) {
  return reinterpret_cast<const uint8_t*>(&r);
}
template <typename R>
inline uint8_t* BytesOf(R& r) {
  return reinterpret_cast<uint8_t*>(&r);
}
template <typename R>
inline bool SameBytes(const R& a, const R& b) {
  return std::memcmp(&a, &b, sizeof(R)) == 0;
}

}  // namespace qnt
