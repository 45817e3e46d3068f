#pragma once
// The Lotto Group Form of the suite set-up: GroupFRM.TXT, the form a lotto group (several
// players who play and share together) fills in by hand. QNTMENU shows it and prints it
// ("Miscellaneous", "Lotto Group Form").
#include <string>

#include "tools/suite_setup.h"

namespace qnt {

// The form's text: plain ASCII lines of at most 78 characters, each ended by CR LF.
std::string GroupFormText();

// The set-up step: writes GroupFRM.TXT (kept when it exists, unless overwriting).
bool WriteGroupForm(SetupContext& c);

}  // namespace qnt
