/*
 * Prints commands and kit errors for test messages as a label and a number, such as "command 200".
 */
#include "kit/commands.h"

#include <ostream>

namespace qnt {

std::ostream& operator<<(std::ostream& out, Command c) {
  return out << "command " << NumberOf(c);
}

std::ostream& operator<<(std::ostream& out, KitError e) {
  return out << "kit error " << NumberOf(e);
}

}  // namespace qnt
