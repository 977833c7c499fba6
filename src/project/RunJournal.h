#pragma once
// The run journal: an append-only account, kept beside the project, of which tiles a run has taken and put
// down, so that a run cut short by a crash, a power cut or a killed program can go on from the first element
// that is not down, and not lay a tile twice. Its parts, one idea each:
//   JournalFormat.h    what a record is, the checksum and the hash that bind a run to its project;
//   JournalReader.h    reading a journal and accounting for its damaged lines;
//   UnfinishedRun.h    what a reading says is left of its last run, and where a resume goes on;
//   JournalLocation.h  where a journal lives, and setting a damaged one aside;
//   JournalWriter.h    appending records, the lock on the file, and the flush to the disk on its own thread.
#include "project/JournalFormat.h"
#include "project/JournalLocation.h"
#include "project/JournalReader.h"
#include "project/JournalWriter.h"
#include "project/UnfinishedRun.h"
