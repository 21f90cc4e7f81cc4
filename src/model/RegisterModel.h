#pragma once
namespace mirtas {

class TObjClassList;

// Registers the classes of the object model: the null node, the books and
// pages of both modes and the placeholder for unknown records.
void registerModelClasses(TObjClassList &aList);

} // namespace mirtas
