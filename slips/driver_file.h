#pragma once
// The module's printer driver on disk: the start-up load of QNT.DEF and of the current
// driver, the fallback to the first usable driver file in "R\", loading another driver on
// request, the comparison of the driver in memory with its file and the save after asking.
//
// A driver file is read as one 340-byte record (bytes behind it are ignored; a shorter file
// counts as one that cannot be opened) and is checked against the driver rules before it
// becomes the driver in memory, so a driver that breaks them never reaches the print engine.
// The driver in memory changes only through a load that succeeded completely. Nothing here
// ends the program itself: results say when the module has to end (exit code 0).
#include <string>
#include <string_view>

#include "common/suite.h"
#include "slips/slip_driver.h"

namespace qnt {

// "R\" + name + "._R_": the file of the driver named `driverName` (a DriverName).
std::string DriverPath(std::string_view driverName);

// Reads the first 340 bytes of the file at `path` into `out`, leaving `out` untouched on
// failure. Returns the DOS error number: a file shorter than one record is 100, a
// directory 5. Leaves no pending I/O result behind.
int ReadDriverRecord(Platform& p, std::string_view path, SlipDriver& out);

// The text that refuses a driver breaking a rule: "Driver R\NAME._R_ refused: " + the
// first broken rule. Empty when the driver keeps every rule. A refusal is shown in as many
// message windows as its words need.
std::string DriverRefusal(std::string_view path, const SlipDriver& d);

// Start-up: QNT.DEF into s.def, then the driver named by its DriverName. A missing or short
// QNT.DEF is reported ("QUINTRA.DEF file not found") and leaves s.def at the common unit's
// start-up values; a current driver that cannot be read or is refused falls back to
// LoadFirstDriver. False when the module has to end (no usable driver; exit code 0).
bool LoadSettings(Suite& s, SlipDriver& driver);

// Makes the first driver file of "R\" (mask "*._R_", name order) that keeps the driver
// rules the current driver, and its name without extension the DriverName. Drivers that
// break a rule are reported and passed over. False when the module has to end: no driver
// file at all ("No ROVOZUZaveru Drivers available (R\????????._R_)") or one that cannot be
// read ("Can not read NAME._R_ file ").
bool LoadFirstDriver(Suite& s, SlipDriver& driver);

// Loads "R\" + `fileName` (a name picked in the driver directory) as the driver in memory.
// On failure ("Problem while loading a new driver R\" + name) or refusal the driver stays
// as it was and the result is false. The caller makes the name the DriverName.
bool LoadDriverFile(Suite& s, SlipDriver& driver, std::string_view fileName);

// True when the driver in memory differs from the first 340 bytes of the current driver's
// file. A file that cannot be read is reported (" Problem while loading NAME._R_, aborting")
// and counts as not modified.
bool DriverModified(Suite& s, const SlipDriver& driver);

// Asks " Driver NAME was modified, save changes  Y/n " and, unless the answer is "N",
// replaces the current driver's file with the 340 bytes in memory. The replacement goes
// through a temporary file, so a failed save (" Problem while saving NAME._R_, aborting")
// leaves the old file whole. True when the file was written.
bool SaveDriver(Suite& s, const SlipDriver& driver);

}  // namespace qnt
