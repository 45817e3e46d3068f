#pragma once
// The rules every printer driver keeps before the module prints with it: the geometry fits
// the 30 ticket rows of a load's image and the 480 dot columns of a printed line, cells are
// as wide as their marks, and every number is a lotto number. A driver is checked whenever
// it is loaded, compiled or changed, so the print engine never meets one that breaks them.
#include <string>
#include <string_view>
#include <vector>

#include "slips/slip_driver.h"

namespace qnt {

// One broken rule: the driver field it is about (named as in SlipDriver, e.g. "Margin",
// "Layout") and a message that names the rule and the offending values.
struct DriverRuleBreak {
  std::string_view field;
  std::string message;
};

// Every broken rule of `d`, in the order of the checks (empty = a valid driver).
std::vector<DriverRuleBreak> BrokenDriverRules(const SlipDriver& d);

// The message of the first broken rule, "" when the driver keeps them all.
std::string BrokenDriverRule(const SlipDriver& d);

// Ticket rows filled per bet slip: RowsUsed, with 0 read as TicketRows.
int EffectiveRowsUsed(const SlipDriver& d);

// The signed sum of the 15 ColumnCorr entries.
int ColumnCorrSum(const SlipDriver& d);

}  // namespace qnt
