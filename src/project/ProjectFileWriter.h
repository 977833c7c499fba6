#pragma once
// Writes a ProjectDocument as a project file, byte for byte in the layout that every reader of .rzk files
// relies on:
//
//   <?xml version="1.0" encoding="windows-1251"?>CR LF
//   <mosaic>CR LF
//   TAB<fileinfo filename="C:\pic.bmp"/>CR LF
//   ...
//   </mosaic>                                      (no line break after the last tag)
//
// Every element starts on a new line (CR LF, then one TAB per nesting level); attributes follow in the order
// they were set, as ` name="value"`; an element without children closes with "/>". In values `"`, `&`, `<`
// and `>` are escaped, and so are tab, line feed and carriage return (&#9; &#10; &#13;), which a reader would
// otherwise turn into blanks; everything else, apostrophes and Cyrillic included, is written as it is, in
// Windows-1251. A character that the code page lacks is written as a character reference (&#8364; style) so
// that nothing of the text is lost; bytes that are not UTF-8 become U+FFFD.
//
// Thread-safe as long as nobody changes the document meanwhile.
#include <string>

#include "project/ProjectDocument.h"

namespace rzk {

// The file's bytes. Throws Error when an element or attribute name cannot be written in Windows-1251.
std::string ProjectFileText(const ProjectDocument& document);

// Builds the whole text first, then writes it to a temporary file that is renamed over `path`: a failed save
// (no folder, no rights, disk full) throws Error with the path and the reason and leaves `path` as it was.
void WriteProjectFile(const ProjectDocument& document, const std::string& path);

}  // namespace rzk
