#pragma once
// The ticket folder the selection is measured on: 5 000 ticket files of 6 numbers in
// `tDir` (one in ten hidden by its top number of 54, one in three marked for automatic
// checking, titles in mixed case, 120-byte headers followed by up to 19 tickets).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tickets/ticket_file.h"

namespace qnt {

inline constexpr int kSelectFiles = 5000;
inline constexpr int kSelectHidden = kSelectFiles / 10;

// Writes the files that are not there yet; true when the folder holds them all.
inline bool WriteSelectFolder(const std::string& tDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(tDir, ec);
  for (int i = 0; i < kSelectFiles; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "TK%05d._T_", i);
    const fs::path path = fs::path(tDir) / name;
    if (fs::exists(path, ec)) continue;
    TicketHeader h{};
    h.PerTicket = 6;
    h.TopNumber = i % 10 == 0 ? 54 : 49;
    h.AutoCheck = i % 3 == 0;
    h.Title.set((i % 2 ? "week " : "Draw ") + std::to_string((i * 7919) % kSelectFiles));
    h.TicketCount.set(i * 13 % 5000);
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(static_cast<size_t>(6 * (i % 20)), '\x07');
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return true;
}

}  // namespace qnt
