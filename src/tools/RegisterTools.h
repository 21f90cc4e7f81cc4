#pragma once
// Registers the classroom tools: the ruler, the protractor and the clock.
namespace mirtas {
class TObjClassList;
void registerToolClasses(TObjClassList &aList);
} // namespace mirtas
