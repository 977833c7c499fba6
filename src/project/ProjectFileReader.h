#pragma once
// Reads a project file (or any well-formed XML file) into a ProjectDocument.
//
// The file's encoding is honoured: a UTF-16 or UTF-32 byte-order mark, otherwise the encoding named in the
// XML declaration: windows-1251 (the code page our own files are written in), UTF-8, ISO-8859-1, or no
// declaration at all, which XML reads as UTF-8. Element and attribute texts come out as UTF-8.
//
// Only elements and their attributes are kept: whitespace between elements, comments, processing
// instructions and text are dropped, so the children of a node are exactly its child elements. The root is
// the first element of the file, whatever its name. The five predefined entities and character references
// (the writer's &#8364; for a character outside the code page) are expanded; no other entity is, and no
// external file is ever fetched.
//
// Thread-safe (no shared state).
#include <string>

#include "project/ProjectDocument.h"

namespace rzk {

// Throws Error when the file cannot be read, its encoding is not one of those above, its bytes do not match
// the encoding, or it is not well-formed XML; the message names the file and, where there is one, the line
// and column ("строка 5, позиция 12").
ProjectDocument ReadProjectFile(const std::string& path);

// The same for a file's bytes already in memory; `source` names the file in messages.
ProjectDocument ParseProjectText(std::string bytes, const std::string& source);

}  // namespace rzk
