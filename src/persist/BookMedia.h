#pragma once
// Which media files a book carries when it is written.
namespace mirtas {

class TMetaBook;
class TTempFileList;

// Counts again, from the book's file-holding objects, the uses of the files
// in the temporary list: an object whose class holds a file (otFile) names
// it through Value("ファイル名"). A book that holds placeholders for records
// we could not read keeps the counts as they are, since those records may
// use any of the files. Waits for the unpacker first.
void countMediaUses(const TMetaBook &aBook, TTempFileList &aFiles);

} // namespace mirtas
