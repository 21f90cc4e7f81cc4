#pragma once

namespace mirtas {

// How deep composites may nest: the readers follow child lists this many
// levels down (a page's own list is the first), and a search by id follows
// the tree this many levels down from the book, so that whatever a book
// file can hold can also be found in it.
inline constexpr int kMaxNesting = 64;

} // namespace mirtas
